#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "widgets/event.h"

namespace stackmate {

// A cycling selector: its label shows message msgid[option] (or the option counted from 1 with
// `numbers`) and its image sprites[option]; stepping wraps around unless `norepeat`. Disabled it
// shows "Not available" (message 211) and does not change.
class SelectButton : public platform::Node::Attachment {
  public:
    int optionid = 0;
    Event<int, int> OnChangeValue;  // (old option, new option)
    int maxOptions = 0;
    std::vector<int> msgid;
    std::vector<std::string> sprites;
    bool norepeat = false;
    platform::Node* text = nullptr;   // the label
    platform::Node* image = nullptr;  // the picture, optional
    bool disabled = false;
    bool numbers = false;

    void SetButton(int selected);
    void NextOption(int step);
    int GetOption() const { return optionid; }
    void Disable(bool d);

  private:
    void FirstUse();
    void Show(int option);
    void ShowDisabled();
};

}  // namespace stackmate
