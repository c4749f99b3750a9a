#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "widgets/clickable.h"

// The rows the menu panels are made of, in the one style (docs/interface.md). Every caption is a
// message of the language table; its node is named after the message number, so that a change of
// language rewrites it.
namespace stackmate {

class CheckButton;
class InputField;
class ListBox;
class RadioButton;
class SelectButton;
class ShowVolume;
class SliderButton;

namespace menu {

inline constexpr float TITLE_Y = 900;
inline constexpr float FIRST_ROW_Y = 815;

// The name of a label that shows message `msgid`.
std::string MessageName(int msgid, const std::string& role);

// A full-canvas panel with its title and a back button at the top left (`onBack`; none when
// empty).
platform::Node* Panel(platform::Node* canvas, const std::string& name, int titleMsg,
                      std::function<void()> onBack);
// A button showing message `msgid`, centred at (x, y).
Clickable& Button(platform::Node* parent, const std::string& name, int msgid, float x, float y,
                  platform::Vec2 size, const StateColors& colors, std::function<void()> onClick);
// A label showing message `msgid`.
platform::Node* Text(platform::Node* parent, int msgid, const std::string& role,
                     platform::Vec3 position, platform::Vec2 size, float fontSize,
                     platform::Color color, platform::TextAlign align);

// A row with a caption on the left and the on / off toggle on the right; a click anywhere on
// the row flips it.
CheckButton& CheckRow(platform::Node* panel, const std::string& name, int msgid, float y);
// A row with a caption and a selector "<  option  >" of the given option messages.
SelectButton& SelectRow(platform::Node* panel, const std::string& name, int msgid, float y,
                        std::vector<int> options);
// A caption and below it a row of options (the clocks). Option i (the value the radio
// reports) stands in place `slots[i]` of the row, in place i without `slots`: options added
// later keep their stored numbers and still stand in order.
RadioButton& RadioRow(platform::Node* panel, const std::string& name, int msgid, float y,
                      const std::vector<int>& options, const std::vector<int>& slots = {});
// A caption, a slider from `minVal` to `maxVal` and the value shown beside it.
SliderButton& SliderRow(platform::Node* panel, const std::string& name, int msgid, float y,
                        float minVal, float maxVal, ShowVolume** valueLabel = nullptr);
// A caption and a text field.
InputField& InputRow(platform::Node* panel, const std::string& name, int msgid, float y);
// A paged list of `slots` rows from `topY` down, with a delete button per row when
// `deletable`, the page arrows and counter under it, and `emptyMsg` shown while it is empty.
ListBox& List(platform::Node* panel, const std::string& name, float topY, int slots, bool deletable,
              int emptyMsg);

}  // namespace menu
}  // namespace stackmate
