/*
 * Keeps a copied position and the data derived from it in step while turns are applied. A turn
 * goes through DoMove or DoDrop, which record it in `turns`, and UpdateBoardStats then derives
 * attacks first and moves from them. Undo restores the position without deriving, so
 * UpdateBoardStats must run before moves are read again.
 */
#include "rules/board_view.h"

#include "rules/patterns.h"

namespace stackmate {

BoardView::BoardView(int tiles, int formatType, const RulePatterns* patterns)
    : Position(RuleForm::BOARD_COPY, tiles, formatType, patterns) {}

BoardView::BoardView(const Board& board, const std::array<UnassignedPieces, 2>& unassignedPieces,
                     int formatType, const std::vector<PlayerTurns>& turns,
                     const RulePatterns* patterns)
    : Position(RuleForm::BOARD_COPY, board.tiles, formatType, patterns),
      spawnablePieces{unassignedPieces[0].Clone(), unassignedPieces[1].Clone()},
      turns(turns) {
    // Nothing is derived here; UpdateBoardStats has to run before the moves are used.
    table = board.Clone();
}

void BoardView::UpdateBoard(const Board::Table& liveTable, const std::array<Vec2i, 2>& kingSquares,
                            const std::array<int, 2>& piecesCount,
                            const std::array<UnassignedPieces, 2>& unassignedPieces,
                            const std::vector<PlayerTurns>& history) {
    table.UpdateBoard(liveTable, kingSquares, piecesCount);
    // Attacks come first because move legality reads the attack cells and check lines. The
    // reserves and history are still the previous ones during both calls.
    CalculateAttacksMatrix();
    CalculateMovablePiecesAndUpdateAttacks();
    spawnablePieces = {unassignedPieces[0].Clone(), unassignedPieces[1].Clone()};
    turns = history;
}

void BoardView::UpdateBoardStats() {
    CalculateAttacksMatrix();
    DeriveMovablePieces(piecesAttacks.Keys());
}

BoardView BoardView::Clone() const {
    BoardView copy(table.tiles, formatType, &Rules());
    CloneInto(copy);
    return copy;
}

void BoardView::CloneInto(BoardView& target) const {
    // Without this return, cloning onto itself would clear its own reach lists and stored moves
    // below.
    if (&target == this) return;
    target.table = table.Clone();
    target.attacks = attacks;  // every cell cloned: same codes and counts, own lists
    target.chessZones = chessZones;
    target.movablePieces = movablePieces;
    target.spawnablePieces = {spawnablePieces[0].Clone(), spawnablePieces[1].Clone()};
    target.GeneralBugs = GeneralBugs;
    target.formatType = formatType;
    target.SetPatterns(&Rules());
    target.turns = turns;
    // These lists belong to the target's earlier position and would be stale beside the new table.
    target.piecesAttacks.Clear();
    target.piecesMoves.Clear();
}

int BoardView::GetAvailablePiecesCount(int currentPlayer) const {
    // With 5 pieces on the board and 3 in reserve this gives 8; a king still in reserve is not
    // counted.
    return table.piecesCount[currentPlayer] + spawnablePieces[currentPlayer].PiecesLeft();
}

Piece* BoardView::MovePiece(Piece* piece, Vec2i pos, int z, Vec2i newpos, bool* applied) {
    const bool made = DoMove(piece, {pos.x, pos.y, z}, newpos, turns);
    if (applied != nullptr) *applied = made;
    // A refused move added no record, so turns.back() would be an older turn or, with an empty
    // history, invalid.
    if (!made) return nullptr;
    UpdateBoardStats();
    return turns.back().otherPiece;
}

bool BoardView::SpawnPiece(Piece* piece, Vec2i newPos) {
    if (!DoDrop(piece, newPos, turns)) return false;
    UpdateBoardStats();
    return true;
}

void BoardView::Undo() {
    if (turns.empty()) return;
    // UndoTurn works from the record in place, so it is popped only afterwards.
    UndoTurn(turns.back());
    turns.pop_back();
}

}  // namespace stackmate
