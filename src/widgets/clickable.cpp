/*
 * Turns pointer events on a node into hover and press flags, a tint and a click event. Make wires
 * the node's pointer area to Handle, which updates the flags and then repaints; the setters
 * repaint as well.
 */
#include "widgets/clickable.h"

namespace stackmate {

using platform::PointerEventKind;

Clickable& Clickable::Make(platform::Node* node, platform::Vec2 size, const StateColors& colors) {
    Clickable& c = node->Attach<Clickable>();
    c.node = node;
    c.colors_ = colors;
    if (!node->image) {
        node->image.emplace();
        node->image->size = size;
    }
    node->pointer.emplace();
    node->pointer->size = size;
    // The handler refers to the attachment itself, which lives on the same node as the pointer
    // area.
    node->pointer->onEvent = [&c](const platform::PointerEvent& e) { c.Handle(e); };
    c.fps_.Init("FPS_Button_" + node->Name());
    c.Paint();
    return c;
}

void Clickable::SetInteractable(bool on) {
    interactable_ = on;
    // A press is dropped on disabling, or the control would look held when enabled again.
    if (!on) pressed_ = false;
    Paint();
}

void Clickable::SetColors(const StateColors& colors) {
    colors_ = colors;
    Paint();
}

void Clickable::Handle(const platform::PointerEvent& e) {
    OnPointer(e);
    switch (e.kind) {
        case PointerEventKind::Enter:
            hovered_ = true;
            fps_.OnPointerEnter();
            break;
        case PointerEventKind::Exit:
            hovered_ = false;
            fps_.OnPointerExit();
            break;
        case PointerEventKind::Down:
            // A disabled control never becomes pressed, though its hover flag is still followed.
            pressed_ = interactable_;
            fps_.ExtendFpsDuration();
            break;
        case PointerEventKind::Up:
            pressed_ = false;
            fps_.ExtendFpsDuration();
            break;
        case PointerEventKind::Click:
            if (interactable_) {
                // Painted ahead of the event because the usual repaint at the end cannot be
                // reached safely after it.
                Paint();
                OnClick();  // may destroy this control: nothing after it
                return;
            }
            break;
        case PointerEventKind::Drag:
            break;
    }
    Paint();
}

// Disabled wins over pressed, and pressed over hover.
void Clickable::Paint() {
    if (node == nullptr || !node->image) return;
    node->image->tint = !interactable_ ? colors_.disabled
                        : pressed_     ? colors_.pressed
                        : hovered_     ? colors_.hover
                                       : colors_.normal;
}

}  // namespace stackmate
