#pragma once

#include <string>

#include "platform/node.h"
#include "widgets/event.h"

namespace stackmate {

// A toggle: its label shows "On" (message 93) or "Off" (94) in the active or inactive colour and
// its image the active or inactive picture; a click flips it while interactable.
class CheckButton : public platform::Node::Attachment {
  public:
    bool check = false;
    bool interactable = true;
    Event<bool> OnChangeValue;
    std::string SPRITE_active, SPRITE_inactive;
    platform::Color activeColor{1, 1, 1, 1}, inactiveColor{0.6f, 0.6f, 0.6f, 1};
    platform::Node* SPRITE_image = nullptr;
    // The label; the first child's text when not set.
    platform::Node* text = nullptr;
    platform::Node* node = nullptr;

    void SetButton(bool v);
    void Click();
    bool GetOption() const { return check; }
    void Enable(bool b) { interactable = b; }
};

}  // namespace stackmate
