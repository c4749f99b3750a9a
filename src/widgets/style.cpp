/*
 * Builds the basic interface nodes, each added under a given parent that must not be null. Button
 * combines a Clickable node with a Label child, and Layer afterwards numbers a finished subtree
 * for drawing.
 */
#include "widgets/style.h"

namespace stackmate::style {

platform::Node* Label(platform::Node* parent, const std::string& name, const std::string& text,
                      platform::Vec3 position, platform::Vec2 size, float fontSize, Color color,
                      platform::TextAlign align) {
    platform::Node* node = parent->AddChild(name);
    node->localPosition = position;
    node->label.emplace();
    node->label->text = text;
    node->label->size = size;
    node->label->fontSize = fontSize;
    node->label->color = color;
    node->label->align = align;
    return node;
}

platform::Node* Box(platform::Node* parent, const std::string& name, platform::Vec3 position,
                    platform::Vec2 size, Color color) {
    platform::Node* node = parent->AddChild(name);
    node->localPosition = position;
    node->image.emplace();
    node->image->size = size;
    node->image->tint = color;
    return node;
}

Clickable& Button(platform::Node* parent, const std::string& name, const std::string& text,
                  platform::Vec3 position, platform::Vec2 size, const StateColors& colors,
                  std::function<void()> onClick, float fontSize) {
    platform::Node* node = parent->AddChild(name);
    node->localPosition = position;
    Clickable& c = Clickable::Make(node, size, colors);
    // The caption is 8 narrower than the button, which leaves 4 free on each side.
    Label(node, "text", text, {}, {size.x - 8, size.y}, fontSize);
    // An empty onClick is not subscribed, since calling an empty std::function throws.
    if (onClick) c.OnClick.Subscribe([fn = std::move(onClick)] { fn(); });
    return c;
}

namespace {
void LayerAt(platform::Node* node, int order) {
    node->sortingOrder = order;
    // Children draw one step above their parent, and siblings share a number: from 900, a panel
    // below the root gets 901, its button 902 and the caption 903.
    for (const auto& child : node->Children())
        LayerAt(child.get(), order + 1);
}
}  // namespace

// Call it once the subtree is complete, because nodes added later are not numbered.
void Layer(platform::Node* root, int order) {
    LayerAt(root, order);
}

}  // namespace stackmate::style
