/*
 * Turns a computer player's candidate into the tutor's hint. HintFor derives the taken piece and,
 * through TipLandingTier, the landing tier from the target tower, and TipText puts them into one
 * of two language templates, for drops or for moves. The board is not consulted, so the tower
 * passed in must be the one before the turn. Squares and tiers count from 0 in the code and from 1
 * in the text, with y as a letter.
 */
#include "ai/planned_move.h"

#include "rules/turn_lines.h"
#include "settings/format.h"
#include "settings/language.h"
#include "settings/turn_notation.h"

namespace stackmate {
namespace {
std::string ColumnLetter(int y) {
    return std::string(1, static_cast<char>('A' + y));
}
}  // namespace

int TipLandingTier(const std::vector<Piece*>& target, const Piece& piece, int moveType) {
    const int size = static_cast<int>(target.size());
    // On a tower of two a drop gets tier 2, just above the top; returning for size 0 also keeps
    // back() off an empty vector.
    if (moveType == PlannedMove::RESERVE || size == 0) return size;
    return LandingTier(target.back(), size - 1, piece.owner);
}

std::string TipText(const Piece& piece, int moveType, Vec2i from, int fromTier, Vec2i to,
                    int landingTier, long long capturedPicture) {
    const long long picture = piece.PictureIndex();
    if (moveType == PlannedMove::RESERVE) {
        return Format(Language::Message(Language::TUTOR1),
                      {picture, static_cast<long long>(to.x + 1), ColumnLetter(to.y),
                       static_cast<long long>(landingTier + 1)});
    }
    // The capture's mark as the move log writes it.
    const std::string capture =
        capturedPicture >= 0
            ? Format(Language::Message(MESSAGE_CAPTURE_NOTATION), {capturedPicture})
            : std::string();
    // capture is passed even when empty, so the template always gets eight arguments.
    return Format(Language::Message(Language::TUTOR2),
                  {picture, static_cast<long long>(from.x + 1), ColumnLetter(from.y),
                   static_cast<long long>(fromTier + 1), static_cast<long long>(to.x + 1),
                   ColumnLetter(to.y), static_cast<long long>(landingTier + 1), capture});
}

Hint HintFor(const PlannedMove& move, Vec2i from, int fromTier, const std::vector<Piece*>& target) {
    if (move.piece == nullptr) return {};
    const Piece& piece = *move.piece;
    const bool drop = move.moveType == PlannedMove::RESERVE;
    const Piece* top = target.empty() ? nullptr : target.back();
    const bool takes = !drop && top != nullptr && top->owner != piece.owner;
    Hint hint;
    hint.text =
        TipText(piece, move.moveType, from, fromTier, move.position,
                TipLandingTier(target, piece, move.moveType), takes ? top->PictureIndex() : -1);
    hint.from = drop ? Vec2i{-1, -1} : from;
    hint.to = move.position;
    return hint;
}

}  // namespace stackmate
