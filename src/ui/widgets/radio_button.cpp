/*
 * Keeps one child of a node selected and redraws the group by scale, colour or picture. Stepping
 * goes through the same selection call as a direct choice, so listeners hear of both.
 */
#include "ui/widgets/radio_button.h"

namespace stackmate {

// Listeners run before the new id is stored: during the event GetOption still gives the old one.
// Choosing the current option raises the event again.
void RadioButton::SelectButton(int buttonid) {
    OnChangeValue(optionid, buttonid);
    optionid = buttonid;
    if (minimize)
        Resize(1.0f, 0.65f);
    else
        Resize(1.35f, 1.0f);
}

void RadioButton::NextOption(int step) {
    if (node == nullptr) return;
    // There is no wrapping: with three options, a step of 1 from option 2 gives 3 and is ignored.
    const int next = optionid + step;
    if (next == static_cast<int>(node->ChildCount()) || next < 0) return;
    SelectButton(next);
}

void RadioButton::Resize(float active, float inactive) {
    if (node == nullptr) return;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        platform::Node* child = node->Child(i);
        const bool selected = static_cast<int>(i) == optionid;
        const float s = selected ? active : inactive;
        child->localScale = {s, s, 1};
        if (changeColor && child->image)
            child->image->tint = selected ? activeColor : inactiveColor;
        if (changeSprite) {
            if (child->image) {
                child->image->picture = selected ? activeSprite : inactiveSprite;
                child->image->tint = selected ? activeColor : inactiveColor;
            }
            for (const auto& grand : child->Children())
                if (grand->label) {
                    grand->label->color = selected ? activeColor : inactiveColor;
                    // Only the first labelled child of an option is recoloured.
                    break;
                }
        }
    }
}

}  // namespace stackmate
