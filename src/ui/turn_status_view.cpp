/*
 * Keeps a small HUD sign in step with the turn status it is sent. Build creates the nodes once,
 * hidden, and each status then settles visibility, colour and text. Until Build has run root_ is
 * null, and both Resize and OnTurnStatus do nothing.
 */
#include "ui/turn_status_view.h"

#include "settings/format.h"
#include "settings/language.h"
#include "ui/hud_widgets.h"

namespace stackmate {

using platform::Node;

namespace {
constexpr platform::Color kToMoveColor{0.2f, 0.55f, 0.3f, 0.9f};
constexpr platform::Color kCheckColor{0.8f, 0.12f, 0.12f, 0.95f};
}  // namespace

void TurnStatusView::Build(Node* root, platform::Vec2 size, int side) {
    root_ = root;
    side_ = side;
    root->sortingOrder = kHudOrder;
    root->image.emplace();
    root->image->tint = kToMoveColor;
    text_ = AddLabel(root, "text", {}, size, FONT_SIZE, kTextColor);
    text_->sortingOrder = kHudOrder + 2;
    root->active = false;
    Resize(size);
}

void TurnStatusView::Resize(platform::Vec2 size) {
    if (root_ == nullptr) return;
    root_->image->size = size;
    text_->label->size = size;
}

void TurnStatusView::OnTurnStatus(const TurnStatus& status) {
    if (root_ == nullptr) return;
    root_->active = status.side == side_ && !status.ended;
    // A hidden sign keeps its last text and colour, which is why Text tests Shown before reading
    // the label.
    if (!root_->active) return;
    root_->image->tint = status.check ? kCheckColor : kToMoveColor;
    text_->label->text =
        status.check ? Format(Language::Message(Language::CHECK_LINE), {SquareName(status.king)})
                     : Language::Message(status.local ? Language::YOUR_MOVE : Language::TO_MOVE);
}

std::string TurnStatusView::Text() const {
    return Shown() ? text_->label->text : std::string();
}

}  // namespace stackmate
