/*
 * Assembles the menu panels' rows from style boxes, labels and buttons, attaches the widget that
 * holds the row's value and wires the pointer events to it. A row is placed in its panel by its
 * centre, and its children are placed relative to that centre, so -W / 2 and W / 2 are its left
 * and right edges. The handlers capture the widgets by reference; these are attached to nodes of
 * the same row or list. Callers get the widget back to read it, fill it or change its settings.
 */
#include "ui/menu_controls.h"

#include <utility>

#include "settings/language.h"
#include "widgets/check_button.h"
#include "widgets/input_field.h"
#include "widgets/list_box.h"
#include "widgets/radio_button.h"
#include "widgets/select_button.h"
#include "widgets/show_volume.h"
#include "widgets/slider_button.h"
#include "widgets/style.h"

namespace stackmate::menu {

using platform::Node;
using platform::TextAlign;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float CX = style::CANVAS_WIDTH / 2;
constexpr float LEFT = style::MARGIN;
constexpr float W = style::CONTENT_WIDTH;
constexpr float CAPTION_WIDTH = 250;

Node* RowBox(Node* panel, const std::string& name, float y) {
    return style::Box(panel, name, {CX, y, 0}, {W, style::ROW_HEIGHT}, style::ROW);
}

Node* Caption(Node* row, int msgid, float width = CAPTION_WIDTH) {
    // Positions are centres, so half the width is added to the left edge and the 16 of padding: at
    // width 250 the centre lies 141 from the edge and the text starts 16 from it.
    return Text(row, msgid, "caption", {-W / 2 + 16 + width / 2, 0, 0}, {width, style::ROW_HEIGHT},
                style::BODY, style::TEXT, TextAlign::Left);
}

}  // namespace

std::string MessageName(int msgid, const std::string& role) {
    return std::to_string(msgid) + "_" + role;
}

Node* Text(Node* parent, int msgid, const std::string& role, Vec3 position, Vec2 size,
           float fontSize, platform::Color color, TextAlign align) {
    return style::Label(parent, MessageName(msgid, role), Language::Message(msgid), position, size,
                        fontSize, color, align);
}

Node* Panel(Node* canvas, const std::string& name, int titleMsg, std::function<void()> onBack) {
    Node* panel = canvas->AddChild(name);
    // Far larger than the canvas, so that the background still covers the screen where it extends
    // past the canvas area.
    style::Box(panel, "background", {CX, style::CANVAS_HEIGHT / 2, 0},
               {style::CANVAS_WIDTH * 8, style::CANVAS_HEIGHT * 4}, style::BACKGROUND);
    // The back button takes the title's left; without it the title has the content's width.
    Text(panel, titleMsg, "title", {CX, TITLE_Y, 0}, {onBack ? W - 200 : W, 60}, style::HEADING,
         style::TEXT, TextAlign::Center);
    // onBack is tested for the title's width above before it is moved from here; the order matters
    // because a moved-from function may be empty. Taking 200 off the centred title frees 100 on
    // each side, the width of this button.
    if (onBack)
        Button(panel, "BUTTON_Back", Language::BACK, LEFT + 50, TITLE_Y, {100, 48},
               style::SECONDARY, std::move(onBack));
    return panel;
}

Clickable& Button(Node* parent, const std::string& name, int msgid, float x, float y, Vec2 size,
                  const StateColors& colors, std::function<void()> onClick) {
    // The font follows the height: the 48 high back button gets the small font, a 60 high button
    // the body font.
    Clickable& button =
        style::Button(parent, name, Language::Message(msgid), {x, y, 0}, size, colors,
                      std::move(onClick), size.y < 50 ? style::SMALL : style::BODY);
    // Relies on the caption being the first child of the button that style::Button returns.
    button.node->Child(0)->SetName(MessageName(msgid, "caption"));
    return button;
}

CheckButton& CheckRow(Node* panel, const std::string& name, int msgid, float y) {
    Node* row = RowBox(panel, name, y);
    // The row itself is the click area, and its click is passed on to the CheckButton attached to
    // the toggle box.
    Clickable& area = Clickable::Make(row, {W, style::ROW_HEIGHT}, style::ROW_STATES);
    Caption(row, msgid, W - 160);
    Node* toggle = style::Box(row, "toggle", {W / 2 - 70, 0, 0}, {100, 40}, style::OFF);
    style::Label(toggle, "state", "", {}, {100, 40}, style::SMALL);
    CheckButton& check = toggle->Attach<CheckButton>();
    check.node = toggle;
    // The state label made above is the toggle's first child; adding another child before it would
    // make the check write to the wrong node.
    check.text = toggle->Child(0);
    check.SPRITE_image = toggle;
    check.activeColor = style::PRIMARY.normal;
    check.inactiveColor = style::OFF;
    area.OnClick.Subscribe([&check] { check.Click(); });
    // The state label stays readable on both colours.
    check.OnChangeValue.Subscribe([&check](bool) { check.text->label->color = style::TEXT; });
    return check;
}

SelectButton& SelectRow(Node* panel, const std::string& name, int msgid, float y,
                        std::vector<int> options) {
    Node* row = RowBox(panel, name, y);
    if (msgid >= 0) Caption(row, msgid, 180);
    // A negative msgid means no caption, and the selector is centred in the row. With a caption it
    // moves right: the value's centre is 150 from the right edge and the right arrow's centre 40
    // from it.
    const float valueX = msgid >= 0 ? W / 2 - 150 : 0.0f;
    Node* value = style::Label(row, "value", "", {valueX, 0, 0}, {170, style::ROW_HEIGHT},
                               style::BODY, style::ACCENT);
    SelectButton& select = row->Attach<SelectButton>();
    select.text = value;
    select.msgid = std::move(options);
    const Vec2 arrow{style::ARROW_SIZE, style::ARROW_SIZE - 6};
    style::Button(row, "left", "<", {valueX - 110, 0, 0}, arrow, style::SECONDARY,
                  [&select] { select.NextOption(-1); });
    style::Button(row, "right", ">", {valueX + 110, 0, 0}, arrow, style::SECONDARY,
                  [&select] { select.NextOption(1); });
    return select;
}

RadioButton& RadioRow(Node* panel, const std::string& name, int msgid, float y,
                      const std::vector<int>& options) {
    Node* group = panel->AddChild(name);
    Text(group, msgid, "caption", {CX, y, 0}, {W, 34}, style::SMALL, style::MUTED, TextAlign::Left);
    Node* row = group->AddChild("options");
    row->localPosition = {CX, y - 44, 0};
    RadioButton& radio = row->Attach<RadioButton>();
    radio.node = row;
    radio.changeColor = true;
    radio.activeColor = style::PRIMARY.normal;
    radio.inactiveColor = style::SECONDARY.normal;
    const float width = W / static_cast<float>(options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        Node* option = row->AddChild("option" + std::to_string(i));
        // Centre of the i-th of equal shares of the row. With four options the centres are at
        // -3/8, -1/8, 1/8 and 3/8 of W. The image and the pointer area are both 8 narrower than
        // the share, which leaves a gap that neither draws nor reacts.
        option->localPosition = {-W / 2 + width * (i + 0.5f), 0, 0};
        option->image.emplace();
        option->image->size = {width - 8, 44};
        option->pointer.emplace();
        option->pointer->size = {width - 8, 44};
        const int id = static_cast<int>(i);
        // id is a copy made for this option, while radio is shared by the whole row. Each event
        // goes to ShowPointer for the look, and only a click changes the choice.
        option->pointer->onEvent = [&radio, id](const platform::PointerEvent& e) {
            radio.ShowPointer(id, e);
            if (e.kind == platform::PointerEventKind::Click) radio.SelectButton(id);
        };
        Text(option, options[i], "option", {}, {width - 12, 44}, style::SMALL, style::TEXT,
             TextAlign::Center);
    }
    return radio;
}

SliderButton& SliderRow(Node* panel, const std::string& name, int msgid, float y, float minVal,
                        float maxVal, ShowVolume** valueLabel) {
    Node* row = RowBox(panel, name, y);
    Caption(row, msgid, 190);
    const float barWidth = 170;
    Node* slider = row->AddChild("slider");
    // The bar spans from 260 to 90 left of the row's right edge. The value label, 70 wide and
    // centred 40 from that edge, begins 75 from it, so the two stay 15 apart.
    slider->localPosition = {W / 2 - 90 - barWidth / 2, 0, 0};
    style::Box(slider, "bar", {}, {barWidth, 14}, style::PRIMARY.normal);
    SliderButton& s = slider->Attach<SliderButton>();
    s.node = slider;
    s.minVal = minVal;
    s.maxVal = maxVal;
    s.matType.floats["_Progress"] = 0;
    // Called once the node, the range and the _Progress entry are set, so that it finds them in
    // place.
    s.Wake();
    Node* value = style::Label(row, "value", "", {W / 2 - 40, 0, 0}, {70, style::ROW_HEIGHT},
                               style::SMALL, style::ACCENT);
    ShowVolume& show = value->Attach<ShowVolume>();
    show.text = value;
    show.slider = &s;
    // A range narrower than 10 shows one decimal: 0 to 1 gives one, 0 to 100 gives none.
    show.decimals = maxVal - minVal < 10 ? 1 : 0;
    Clickable& area = Clickable::Make(slider, {barWidth + 20, 40}, style::ROW_STATES);
    // The slider node has an image only after Clickable::Make, so this must follow it. Its tint
    // and normal colour are transparent because the bar is drawn by the child box; hover and press
    // add a faint white over it.
    slider->image->tint = {0, 0, 0, 0};
    area.SetColors({{0, 0, 0, 0}, {1, 1, 1, 0.06f}, {1, 1, 1, 0.1f}, {0, 0, 0, 0}});
    area.OnPointer.Subscribe([&s, &show, slider](const platform::PointerEvent& e) {
        // A press jumps to the pointer and a drag follows it; the other kinds, a release or a
        // click among them, leave the value alone.
        if (e.kind != platform::PointerEventKind::Down &&
            e.kind != platform::PointerEventKind::Drag)
            return;
        // x is measured from the bar's centre. The click area is 20 wider than the bar, so a press
        // can give about -95 to 95 where the bar itself ends at -85 and 85.
        s.PointerAt(slider->WorldToLocal(e.world).x);
        show.Show();
    });
    if (valueLabel != nullptr) *valueLabel = &show;
    return s;
}

InputField& InputRow(Node* panel, const std::string& name, int msgid, float y) {
    Node* row = RowBox(panel, name, y);
    Caption(row, msgid, 160);
    Node* field = style::Box(row, "field", {W / 2 - 150, 0, 0}, {280, 44}, style::BACKGROUND);
    Node* text =
        style::Label(field, "text", "", {}, {264, 44}, style::BODY, style::TEXT, TextAlign::Left);
    InputField& input = InputField::Make(text, {280, 44});
    // A default for name fields; a caller may replace it on the returned field, as the password
    // row does.
    input.filter = IsNameOrBlankCharacter;
    return input;
}

ListBox& List(Node* panel, const std::string& name, float topY, int slots, bool deletable,
              int emptyMsg) {
    Node* root = panel->AddChild(name);
    ListBox& list = root->Attach<ListBox>();
    list.hideItem = true;
    const float rowH = style::ROW_HEIGHT + 8;
    for (int i = 0; i < slots; ++i) {
        const float y = topY - i * rowH;
        Node* row = root->AddChild("slot" + std::to_string(i));
        row->localPosition = {CX, y, 0};
        // With a delete button the select area is 64 narrower and shifted 32 left, so it keeps the
        // row's left edge and ends 64 before the right one. The 56 wide delete button fills the
        // rest up to a gap of 8.
        const float width = deletable ? W - 64 : W;
        Node* select = row->AddChild("select");
        select->localPosition = {deletable ? -32.0f : 0.0f, 0, 0};
        Clickable& area = Clickable::Make(select, {width, style::ROW_HEIGHT}, style::ROW_STATES);
        // i is the slot on the screen, not the position in the whole list; the list box has to
        // account for the page.
        area.OnClick.Subscribe([&list, i] { list.SelectItem(i); });
        ListBox::Item item;
        item.root = row;
        item.rowWidth = width;
        item.title = style::Label(select, "title", "", {}, {0, style::ROW_HEIGHT}, style::BODY,
                                  style::TEXT, TextAlign::Left);
        // The title label is made with zero width; rowWidth and title must be set in the item
        // before this call, which gets nothing else to fit it by.
        ListBox::FitTitle(item, true);
        item.date =
            style::Label(select, "date", "", {width / 2 - 80, 0, 0}, {140, style::ROW_HEIGHT},
                         style::SMALL, style::MUTED, TextAlign::Right);
        if (deletable)
            style::Button(row, "delete", "x", {W / 2 - 28, 0, 0}, {56, style::ROW_HEIGHT},
                          style::DANGER, [&list, i] { list.DeleteItem(i); });
        // The item is pushed once its fields are filled, and in loop order, so items[i] belongs to
        // the slot whose handlers pass i.
        list.items.push_back(item);
    }
    // One row step below the last slot's centre and 10 further, so the arrows and the counter move
    // down with the number of slots.
    const float navY = topY - slots * rowH - 10;
    list.arrowLeft = style::Button(root, "left", "<", {CX - 120, navY, 0},
                                   {style::ARROW_SIZE, style::ARROW_SIZE}, style::SECONDARY,
                                   [&list] { list.NextPage(-1); })
                         .node;
    list.arrowRight = style::Button(root, "right", ">", {CX + 120, navY, 0},
                                    {style::ARROW_SIZE, style::ARROW_SIZE}, style::SECONDARY,
                                    [&list] { list.NextPage(1); })
                          .node;
    list.TEXT_PageCounter =
        style::Label(root, "counter", "", {CX, navY, 0}, {140, 40}, style::SMALL, style::MUTED);
    // Shares the place of the first slot, at topY.
    list.emptyNote = Text(root, emptyMsg, "empty", {CX, topY, 0}, {W, style::ROW_HEIGHT},
                          style::BODY, style::MUTED, TextAlign::Center);
    return list;
}

}  // namespace stackmate::menu
