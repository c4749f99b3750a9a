/*
 * Translates the tutor's hint squares into a move for the shared arrow widget and hides that arrow
 * whenever the turn list is reported.
 */
#include "ui/hint_arrow.h"

namespace stackmate {

void HintArrow::Build(platform::Node* world) {
    arrow_.Build(world);
}

void HintArrow::OnHint(Vec2i from, Vec2i to) {
    // Only x is tested: a negative target means no hint.
    if (to.x < 0) {
        arrow_.Hide();
        return;
    }
    master::Move move;
    move.toX = static_cast<int8_t>(to.x);
    move.toY = static_cast<int8_t>(to.y);
    if (from.x < 0) {
        // A drop: only its square is marked, whatever the kind.
        move.dropKind = PAWN;
    } else {
        move.fromX = static_cast<int8_t>(from.x);
        move.fromY = static_cast<int8_t>(from.y);
    }
    arrow_.Show(move);
}

void HintArrow::OnTurns(const std::vector<PlayerTurns>&) {
    arrow_.Hide();
}

}  // namespace stackmate
