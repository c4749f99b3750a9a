/*
 * Draws a group of sibling nodes so that the one numbered optionid stands out by scale and, if
 * asked for, by colour or picture. SelectButton tells the listeners, stores the choice and
 * restyles all the children through Resize. Pointer events take a shorter path: ShowPointer
 * updates the hover and press state and repaints only the option concerned.
 */
#include "widgets/radio_button.h"

namespace stackmate {

void RadioButton::SelectButton(int buttonid) {
    // Raised before optionid changes, so a listener that calls GetOption still gets the old
    // option. Selecting the current option raises it too.
    OnChangeValue(optionid, buttonid);
    optionid = buttonid;
    // With minimize the unselected options shrink to 0.65; otherwise they keep their size and the
    // selected one grows to 1.35.
    if (minimize)
        Resize(1.0f, 0.65f);
    else
        Resize(1.35f, 1.0f);
}

void RadioButton::NextOption(int step) {
    if (node == nullptr) return;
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
        if (changeColor) Paint(static_cast<int>(i));
        // Runs after Paint, so with both flags set the plain tint written here replaces the hover
        // or press shade.
        if (changeSprite) {
            if (child->image) {
                child->image->picture = selected ? activeSprite : inactiveSprite;
                child->image->tint = selected ? activeColor : inactiveColor;
            }
            // Only the first child with a label is recoloured.
            for (const auto& grand : child->Children())
                if (grand->label) {
                    grand->label->color = selected ? activeColor : inactiveColor;
                    break;
                }
        }
    }
}

void RadioButton::ShowPointer(int option, const platform::PointerEvent& e) {
    using platform::PointerEventKind;
    switch (e.kind) {
        case PointerEventKind::Enter:
            hovered_ = option;
            break;
        case PointerEventKind::Exit:
            // Entering a neighbour may be reported before leaving this option, so an exit clears
            // the hover only if it is still this option's.
            if (hovered_ == option) hovered_ = -1;
            break;
        case PointerEventKind::Down:
            pressed_ = option;
            break;
        case PointerEventKind::Up:
            // Cleared whichever option reports the release.
            pressed_ = -1;
            break;
        default:
            return;
    }
    if (changeColor) Paint(option);
}

void RadioButton::Paint(int option) {
    if (node == nullptr || option < 0 || option >= static_cast<int>(node->ChildCount())) return;
    platform::Node* child = node->Child(static_cast<size_t>(option));
    if (!child->image) return;
    platform::Color c = option == optionid ? activeColor : inactiveColor;
    // Towards white while hovered, towards black while held.
    const float toward = option == pressed_ ? 0.0f : 1.0f;
    // Held wins over hovered. A channel of 0.6 becomes 0.6 + 0.4 * 0.15 = 0.66 under the pointer
    // and 0.6 - 0.6 * 0.25 = 0.45 while held; alpha is untouched.
    const float amount = option == pressed_ ? 0.25f : option == hovered_ ? 0.15f : 0.0f;
    c.r += (toward - c.r) * amount;
    c.g += (toward - c.g) * amount;
    c.b += (toward - c.b) * amount;
    child->image->tint = c;
}

}  // namespace stackmate
