/*
 * Draws the suggested turn as three image nodes under one root: a body and a head for a move, or a
 * translucent frame for a drop. Build must run first, because without a root Show only records the
 * move and Hide does nothing. Show then turns on either the arrow or the frame and places it in
 * world units.
 */
#include "ui/best_turn_arrow.h"

#include <cmath>
#include <numbers>

#include "scene/board_space.h"
#include "ui/hud_widgets.h"

namespace stackmate {

using platform::Node;
using platform::Vec3;

namespace {
constexpr platform::Color COLOUR{0.15f, 0.75f, 0.35f, 0.8f};
constexpr float BODY_WIDTH = 0.14f;
constexpr float HEAD_SIZE = 0.42f;

Node* Part(Node* parent, const char* name, const std::string& picture) {
    Node* part = parent->AddChild(name);
    part->sortingOrder = kOverMarkerOrder + 2;
    part->image.emplace();
    part->image->picture = picture;
    part->image->tint = COLOUR;
    return part;
}

Vec3 SquareCentre(int x, int y) {
    return BoardToWorld({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0});
}
}  // namespace

void BestTurnArrow::Build(Node* world) {
    root_ = world->AddChild("BestTurnArrow");
    body_ = Part(root_, "body", "");
    // The play icon is a triangle pointing along +x.
    head_ = Part(root_, "head", "icon/play");
    frame_ = Part(root_, "frame", "");
    root_->active = false;
}

bool BestTurnArrow::Shown() const {
    return root_ != nullptr && root_->active;
}

void BestTurnArrow::Hide() {
    if (root_ != nullptr) root_->active = false;
}

void BestTurnArrow::Show(const master::Move& move) {
    // Stored before the root is checked, so Turn() gives the latest move even when nothing is
    // built or the move is none.
    move_ = move;
    if (root_ == nullptr) return;
    root_->active = !move.IsNone();
    if (move.IsNone()) return;
    const Vec3 to = SquareCentre(move.toX, move.toY);
    frame_->active = move.IsDrop();
    body_->active = head_->active = !move.IsDrop();
    if (move.IsDrop()) {
        frame_->localPosition = to;
        frame_->image->size = {0.8f, 0.8f};
        frame_->image->tint = {COLOUR.r, COLOUR.g, COLOUR.b, 0.45f};
        return;
    }
    const Vec3 from = SquareCentre(move.fromX, move.fromY);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float degrees = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
    // When both squares coincide the length is 0, and the guard avoids a division by zero.
    const float ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
    // The body stops where the head begins.
    const float bodyLength = std::max(0.0f, length - HEAD_SIZE * 0.8f);
    body_->localPosition = {from.x + ux * bodyLength / 2, from.y + uy * bodyLength / 2, 0};
    body_->localRotation = degrees;
    body_->image->size = {bodyLength, BODY_WIDTH};
    head_->localPosition = {to.x - ux * HEAD_SIZE / 2, to.y - uy * HEAD_SIZE / 2, 0};
    head_->localRotation = degrees;
    head_->image->size = {HEAD_SIZE, HEAD_SIZE};
}

}  // namespace stackmate
