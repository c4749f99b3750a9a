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
    table = board.Clone();
}

void BoardView::UpdateBoard(const Board::Table& liveTable, const std::array<Vec2i, 2>& kingSquares,
                            const std::array<int, 2>& piecesCount,
                            const std::array<UnassignedPieces, 2>& unassignedPieces,
                            const std::vector<PlayerTurns>& history) {
    table.UpdateBoard(liveTable, kingSquares, piecesCount);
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
    target.piecesAttacks.Clear();
    target.piecesMoves.Clear();
}

int BoardView::GetAvailablePiecesCount(int currentPlayer) const {
    return table.piecesCount[currentPlayer] + spawnablePieces[currentPlayer].PiecesLeft();
}

Piece* BoardView::MovePiece(Piece* piece, Vec2i pos, int z, Vec2i newpos, bool* applied) {
    if (applied != nullptr) *applied = false;
    if (piece == nullptr || !table.ValidatePos(pos) || !table.ValidatePos(newpos)) return nullptr;
    auto [other, otherTier] = table.GetPieceWithTier(newpos.x, newpos.y);
    const bool capture = other != nullptr && other->owner != piece->owner;
    // A move onto a full own tower has no cell to land on: refused without change.
    if (!capture && otherTier + 1 >= TOWER_TIERS) return nullptr;
    if (applied != nullptr) *applied = true;

    table.RemovePiece(pos);
    TURN_TYPE type = MOVE;
    int destinationTier = otherTier + 1;
    if (capture) {
        destinationTier = otherTier;
        table.AddPiece(piece, newpos.x, newpos.y, otherTier);
        table.piecesCount[other->owner] -= 1;
        type = CAPTURE;
    } else {
        table.AddPiece(piece, newpos.x, newpos.y, destinationTier);
        other = nullptr;
    }
    turns.emplace_back(type, piece, Vec3i{pos.x, pos.y, z},
                       Vec3i{newpos.x, newpos.y, destinationTier}, other, nullptr);
    UpdateBoardStats();
    return other;
}

bool BoardView::SpawnPiece(Piece* piece, Vec2i newPos) {
    const int tier = table.GetTowerTier(newPos.x, newPos.y) + 1;
    if (!table.AddPiece(piece, newPos.x, newPos.y, tier)) return false;
    turns.emplace_back(NEW_PIECE, piece, Vec3i{newPos.x, newPos.y, tier}, Vec3i{}, nullptr,
                       nullptr);
    UpdateBoardStats();
    return true;
}

void BoardView::Undo() {
    if (turns.empty()) return;
    const PlayerTurns t = turns.back();
    turns.pop_back();
    // The turn's piece is the top of its tower now: taking it off by its square uncounts it,
    // and putting a piece back counts it, so every count comes out as it was.
    if (t.type == NEW_PIECE) {
        table.RemovePiece(Vec2i{t.originalPos.x, t.originalPos.y});
        return;
    }
    table.RemovePiece(Vec2i{t.destinationPos.x, t.destinationPos.y});
    table.AddPiece(t.piece, t.originalPos);
    if (t.type == CAPTURE) table.AddPiece(t.otherPiece, t.destinationPos);
}

}  // namespace stackmate
