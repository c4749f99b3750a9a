/*
 * Draws the bar as a dark rectangle with a light one on top, sized by side 0's share, so side 1's
 * part is simply the dark left uncovered. Build comes first and leaves the bar hidden; Place and
 * Show store their values and both run Layout, so they may come in either order.
 */
#include "ui/evaluation_bar.h"

#include <algorithm>

#include "ui/hud_widgets.h"

namespace stackmate {

using platform::Node;

namespace {
constexpr platform::Color DARK{0.10f, 0.10f, 0.12f, 0.95f};
constexpr platform::Color LIGHT{0.93f, 0.91f, 0.86f, 1};
constexpr platform::Color MIDDLE{0.95f, 0.55f, 0.15f, 1};
}  // namespace

void EvaluationBar::Build(Node* canvas) {
    root_ = canvas->AddChild("EvaluationBar");
    root_->sortingOrder = kHudOrder - 2;
    root_->image.emplace();
    root_->image->tint = DARK;
    light_ = root_->AddChild("light");
    light_->sortingOrder = kHudOrder - 1;
    light_->image.emplace();
    light_->image->tint = LIGHT;
    // The even line across the middle.
    mark_ = root_->AddChild("middle");
    mark_->sortingOrder = kHudOrder;
    mark_->image.emplace();
    mark_->image->tint = MIDDLE;
    root_->active = false;
}

void EvaluationBar::Place(const GameLayout& l) {
    const platform::Rect& board = l.board;
    // One unit off the board and 10 wide, the bar ends 11 units out, inside the wide layout's
    // 12-unit margin before the column.
    area_ = l.shape == LayoutShape::Wide
                ? platform::Rect{Right(board) + 1, board.y, 10, board.height}
                : platform::Rect{board.x, board.y, 8, board.height};
    Layout();
}

bool EvaluationBar::Shown() const {
    return root_ != nullptr && root_->active;
}

void EvaluationBar::Show(double share, int footSide) {
    share_ = std::clamp(share, 0.0, 1.0);
    footSide_ = footSide;
    if (root_ == nullptr) return;
    root_->active = true;
    Layout();
}

void EvaluationBar::Hide() {
    if (root_ != nullptr) root_->active = false;
}

void EvaluationBar::Layout() {
    if (root_ == nullptr) return;
    root_->localPosition = {area_.x + area_.width / 2, area_.y + area_.height / 2, 0};
    root_->image->size = {area_.width, area_.height};
    // Side 0's share grows from the foot when side 0 is at the foot, from the top otherwise.
    const float length = static_cast<float>(share_) * area_.height;
    const float sign = footSide_ == 0 ? -1.0f : 1.0f;
    // Positions count from the bar's middle: with height 400 and share 0.75 the light part is 300
    // long and moves by 50, so at the foot it spans -200 to 100.
    light_->localPosition = {0, sign * (area_.height - length) / 2, 0};
    light_->image->size = {area_.width, length};
    mark_->image->size = {area_.width + 4, 2};
}

}  // namespace stackmate
