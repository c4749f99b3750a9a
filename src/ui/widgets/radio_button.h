#pragma once

#include <string>

#include "platform/node.h"
#include "ui/widgets/event.h"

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
};

}  // namespace stackmate
