#pragma once

#include <string>

#include "platform/node.h"
#include "widgets/event.h"

namespace stackmate {

// An option group: each child of `node` is one option, in child order. The selected one is
// drawn larger (and in the active colour or picture when asked for).
class RadioButton : public platform::Node::Attachment {
  public:
    int optionid = 0;
    Event<int, int> OnChangeValue;  // (old option, new option)
    bool minimize = true;
    bool changeColor = false;
    platform::Color activeColor{1, 1, 1, 1}, inactiveColor{0.6f, 0.6f, 0.6f, 1};
    bool changeSprite = false;
    std::string activeSprite, inactiveSprite;
    platform::Node* node = nullptr;

    void SelectButton(int buttonid);
    void NextOption(int step);
    int GetOption() const { return optionid; }
    void Resize(float active, float inactive);
    // An option's pointer events: with changeColor its colour lightens while the pointer is
    // over it and darkens while it is held (the click is the caller's).
    void ShowPointer(int option, const platform::PointerEvent& e);

  private:
    void Paint(int option);
    int hovered_ = -1, pressed_ = -1;
};

}  // namespace stackmate
