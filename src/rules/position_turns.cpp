// The one make and undo of a turn over a position's table.
#include "rules/position.h"

namespace stackmate {

bool Position::Promotes(const Piece& piece, Vec2i to) const {
    return form::PromotesPawns(form_) && piece.type == PAWN && table.tiles == PROMOTION_TILES &&
           IsPromotionRow(to.x, piece.owner, table.tiles);
}

bool Position::DoMove(Piece* piece, Vec3i from, Vec2i to, std::vector<PlayerTurns>& history,
                      Piece* promoted) {
    const Vec2i square{from.x, from.y};
    if (piece == nullptr || !table.ValidatePos(square) || !table.ValidatePos(to) || to == square ||
        table.GetPiece(square.x, square.y) != piece)
        return false;
    const auto [other, otherTier] = table.GetPieceWithTier(to.x, to.y);
    const bool capture = other != nullptr && other->owner != piece->owner;
    // A move onto a full own tower has no cell to land on.
    if (!capture && otherTier + 1 >= TOWER_TIERS) return false;
    if (promoted != nullptr && !Promotes(*piece, to)) promoted = nullptr;

    // Taking the mover off by its square uncounts it and putting the landing piece on counts
    // it: a move changes no count but the captured piece's owner's.
    table.RemovePiece(square);
    const int landing = capture ? otherTier : otherTier + 1;
    table.AddPiece(promoted != nullptr ? promoted : piece, to.x, to.y, landing);
    if (capture) table.piecesCount[other->owner] -= 1;
    history.emplace_back(capture ? CAPTURE : MOVE, piece, from, Vec3i{to.x, to.y, landing},
                         capture ? other : nullptr, promoted);
    return true;
}

bool Position::DoDrop(Piece* piece, Vec2i to, std::vector<PlayerTurns>& history) {
    const int tier = table.GetTowerTier(to.x, to.y) + 1;
    if (!table.AddPiece(piece, to.x, to.y, tier)) return false;
    history.emplace_back(NEW_PIECE, piece, Vec3i{to.x, to.y, tier}, Vec3i{}, nullptr, nullptr);
    return true;
}

void Position::UndoTurn(const PlayerTurns& turn) {
    // The turn's landing piece is the top of its tower: taking it off by its square uncounts
    // it, and putting a piece back counts it (and tracks a king's square again).
    if (turn.type == NEW_PIECE) {
        table.RemovePiece(Vec2i{turn.originalPos.x, turn.originalPos.y});
        return;
    }
    table.RemovePiece(Vec2i{turn.destinationPos.x, turn.destinationPos.y});
    table.AddPiece(turn.piece, turn.originalPos);
    if (turn.type == CAPTURE) table.AddPiece(turn.otherPiece, turn.destinationPos);
}

}  // namespace stackmate
