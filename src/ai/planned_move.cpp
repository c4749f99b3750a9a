/*
 * Words a candidate move as a tutor tip in the player's language. TipText picks the drop or the
 * move message and fills in squares and tiers, counted from 0 in the code but from 1 in the text;
 * ToTipString feeds it from a PlannedMove.
 */
#include "ai/planned_move.h"

#include "rules/turn_lines.h"
#include "settings/format.h"
#include "settings/language.h"

namespace stackmate {
namespace {
// Column 0 gives "A" and 8 gives "I"; past 25 the result is no longer a letter.
std::string ColumnLetter(int y) {
    return std::string(1, static_cast<char>('A' + y));
}
}  // namespace

int TipLandingTier(const std::vector<Piece*>& target, const Piece& piece, int moveType) {
    const int size = static_cast<int>(target.size());
    // The size is the first free tier: a drop on two pieces lands on tier 2.
    if (moveType == PlannedMove::RESERVE || size == 0) return size;
    return LandingTier(target.back(), size - 1, piece.owner);
}

std::string TipText(const Piece& piece, int moveType, Vec2i from, int fromTier, Vec2i to,
                    int landingTier) {
    const long long picture = piece.PictureIndex();
    if (moveType == PlannedMove::RESERVE) {
        // A drop to {2, 4} with landing tier 1 shows row 3, column E, tier 2.
        return Format(Language::Message(Language::TUTOR1),
                      {picture, static_cast<long long>(to.x + 1), ColumnLetter(to.y),
                       static_cast<long long>(landingTier + 1)});
    }
    return Format(Language::Message(Language::TUTOR2),
                  {picture, static_cast<long long>(from.x + 1), ColumnLetter(from.y),
                   static_cast<long long>(fromTier + 1), static_cast<long long>(to.x + 1),
                   ColumnLetter(to.y), static_cast<long long>(landingTier + 1)});
}

std::string PlannedMove::ToTipString(int landingTier, int pieceTier) const {
    if (piece == nullptr) return "";
    return TipText(*piece, moveType, origin, pieceTier, position, landingTier);
}

}  // namespace stackmate
