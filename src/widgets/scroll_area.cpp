/*
 * Scrolls by moving the children rather than the row: Layout places each child from the width, the
 * spacing and the position, and hides those not fully inside. It runs only from the two setters,
 * so call one after changing the width, the spacing or the children.
 */
#include "widgets/scroll_area.h"

#include <algorithm>

namespace stackmate {

void ScrollArea::SetContent(platform::Node* row) {
    content = row;
    if (content != nullptr && node != nullptr && content->Parent() != node)
        content->SetParent(node);
    position_ = 0;
    Layout();
}

void ScrollArea::SetHorizontalPosition(float position) {
    position_ = std::clamp(position, 0.0f, 1.0f);
    Layout();
}

void ScrollArea::Layout() {
    if (content == nullptr) return;
    const float count = static_cast<float>(content->ChildCount());
    const float rowWidth = count * spacing;
    // The first child's centre, in the viewport's frame.
    const float first = rowWidth <= width
                            ? -rowWidth / 2 + spacing / 2
                            : -width / 2 + spacing / 2 - position_ * (rowWidth - width);
    content->localPosition = {0, 0, 0};
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        platform::Node* child = content->Child(i);
        const float x = first + static_cast<float>(i) * spacing;
        child->localPosition = {x, 0, 0};
        // The half unit of slack keeps a child flush with the edge from vanishing through float
        // rounding.
        child->active = x - spacing / 2 >= -width / 2 - 0.5f && x + spacing / 2 <= width / 2 + 0.5f;
    }
}

}  // namespace stackmate
