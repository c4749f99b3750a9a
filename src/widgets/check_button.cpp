/*
 * Holds an on/off state and redraws its label and image from it.
 */
#include "widgets/check_button.h"

#include "settings/language.h"

namespace stackmate {

void CheckButton::SetButton(bool v) {
    check = v;
    // The first child is adopted as the label once and kept from then on.
    if (text == nullptr && node != nullptr && node->ChildCount() > 0) text = node->Child(0);
    if (text != nullptr) {
        if (!text->label) text->label.emplace();
        text->label->text = Language::Message(check ? Language::ON : Language::OFF);
        text->label->color = check ? activeColor : inactiveColor;
    }
    if (SPRITE_image != nullptr) {
        if (!SPRITE_image->image) SPRITE_image->image.emplace();
        SPRITE_image->image->picture = check ? SPRITE_active : SPRITE_inactive;
        SPRITE_image->image->tint = check ? activeColor : inactiveColor;
    }
    // Raised after the redraw, and also when the value was set to what it already was.
    OnChangeValue(v);
}

void CheckButton::Click() {
    if (interactable) SetButton(!check);
}

}  // namespace stackmate
