/*
 * Writes a board copy's turns as text and judges a turn by looking up its line. BoardCopyTurnLines
 * fills the set from the view's stored moves and reserve, and TurnLine writes one queried turn in
 * the same form. The match is on text, so the set and the query must be made from the same
 * position.
 */
#include "rules/board_copy_turns.h"

#include "rules/turn_lines.h"

namespace stackmate {

std::set<std::string> BoardCopyTurnLines(const BoardView& view, int side, bool place) {
    std::set<std::string> lines;
    const Board& board = view.table;
    // A fresh Clone has movablePieces but no stored moves, so it gives no move lines until
    // UpdateBoardStats has run.
    if (!place)
        for (const Vec2i from : view.movablePieces[side]) {
            const int fromTier = board.GetTowerTier(from.x, from.y);
            for (const Vec2i to : view.GetPieceMoves(from)) {
                const auto [top, topTier] = board.GetPieceWithTier(to.x, to.y);
                lines.insert(
                    MoveLine({from.x, from.y, fromTier}, to, LandingTier(top, topTier, side)));
            }
        }
    if (board.piecesCount[side] < MAX_PLACED_PIECES)
        for (const Piece* piece : view.spawnablePieces[side].GetTypesList())
            for (const Vec2i s : view.CalculateSpawnPositions(piece, place))
                lines.insert(DropLine(piece->type, s, board.GetTowerTier(s.x, s.y) + 1));
    return lines;
}

std::string TurnLine(const Position& position, const TurnQuery& turn) {
    const Board& board = position.table;
    if (!board.ValidatePos(turn.to)) return {};
    const auto [top, topTier] = board.GetPieceWithTier(turn.to.x, turn.to.y);
    if (turn.drop) return DropLine(turn.kind, turn.to, topTier + 1);
    const auto [mover, fromTier] = board.GetPieceWithTier(turn.from.x, turn.from.y);
    if (mover == nullptr) return {};
    // The landing tier is worked out for the mover's owner, whichever side is to move.
    return MoveLine({turn.from.x, turn.from.y, fromTier}, turn.to,
                    LandingTier(top, topTier, mover->owner));
}

TurnJudgement JudgeOnBoardCopy(const BoardView& view, int side, bool place,
                               const std::set<std::string>& lines, const TurnQuery& turn) {
    TurnJudgement judgement;
    const std::string line = TurnLine(view, turn);
    // A listed line is one of the side's own turns (never a move of the other side's piece).
    const Piece* mover = turn.drop ? nullptr : view.table.GetPiece(turn.from.x, turn.from.y);
    // A drop line carries no owner, so without this test the other side's drop could match a line
    // of `side`.
    const bool own = turn.drop ? turn.owner == side : mover != nullptr && mover->owner == side;
    judgement.legal = own && !line.empty() && lines.count(line) > 0;
    RefusalContext context;
    context.side = side;
    context.phase = place ? PLACE_PIECES : lines.empty() ? ENDED : FREE_MOVES;
    // Owner and kind come from the query and are used as indexes, so they are bounded first;
    // otherwise inReserve keeps its default.
    if (turn.drop && turn.owner >= 0 && turn.owner < 2 && turn.kind >= 0 &&
        turn.kind < RESERVE_KINDS)
        context.inReserve = view.spawnablePieces[turn.owner].PiecesLeft(turn.kind);
    judgement.refusal = ExplainRefusal(view, context, turn);
    return judgement;
}

}  // namespace stackmate
