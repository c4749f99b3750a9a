/*
 * Builds the labels and buttons of the HUD as child nodes that the caller can still adjust. The
 * message version of AddButton goes through the text version and then renames the label, so both
 * look and react the same.
 */
#include "ui/hud_widgets.h"

#include "settings/language.h"
#include "widgets/clickable.h"
#include "widgets/style.h"

namespace stackmate {

using platform::Node;

Node* AddLabel(Node* parent, const std::string& name, platform::Vec3 position, platform::Vec2 size,
               float fontSize, platform::Color color, platform::TextAlign align) {
    Node* node = parent->AddChild(name);
    node->localPosition = position;
    node->sortingOrder = kHudOrder + 1;
    node->label.emplace();
    node->label->size = size;
    node->label->fontSize = fontSize;
    node->label->color = color;
    node->label->align = align;
    return node;
}

Node* AddButton(Node* parent, const std::string& name, const std::string& text,
                platform::Vec3 position, platform::Vec2 size, int order,
                std::function<void()> onClick) {
    Node* button = parent->AddChild(name);
    button->localPosition = position;
    button->sortingOrder = order;
    // The menus' button: hover and pressed states, and the frame rate kept up under the pointer.
    Clickable& clickable = Clickable::Make(button, size, style::SECONDARY);
    // An empty std::function throws when called, so a button without an action gets no subscriber.
    if (onClick) clickable.OnClick.Subscribe(std::move(onClick));
    Node* label = AddLabel(button, "text", {}, size, 20, kTextColor);
    // AddLabel has set the HUD's label order, 101. A button at kMenuOrder, 210, would cover that,
    // so its label is raised to 211.
    label->sortingOrder = order + 1;
    label->label->text = text;
    return button;
}

Node* AddButton(Node* parent, const std::string& name, int message, platform::Vec3 position,
                platform::Vec2 size, int order, std::function<void()> onClick) {
    Node* button = AddButton(parent, name, Language::Message(message), position, size, order,
                             std::move(onClick));
    // After this, Find("text") no longer finds the label: message 36 is named "36_text".
    button->Find("text")->SetName(std::to_string(message) + "_text");
    return button;
}

}  // namespace stackmate
