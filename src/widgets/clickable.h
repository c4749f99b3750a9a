#pragma once

#include "platform/fps_manager.h"
#include "platform/node.h"
#include "widgets/event.h"

namespace stackmate {

// Tints a control takes in each pointer state.
struct StateColors {
    platform::Color normal, hover, pressed, disabled;
};

// Makes a node clickable: a pointer area of `size`, the image tinted by state (normal, hover
// while the pointer is over it, pressed while held, disabled), OnClick on a click while
// interactable, and a frame-rate request that keeps the rate up while the pointer is over it.
class Clickable : public platform::Node::Attachment {
  public:
    // Attaches to `node` and gives it the pointer area (and an image when it has none).
    static Clickable& Make(platform::Node* node, platform::Vec2 size, const StateColors& colors);

    void SetInteractable(bool on);
    bool Interactable() const { return interactable_; }
    void SetColors(const StateColors& colors);
    // The pointer's event as the area received it (the control's other behaviour may add to it).
    void Handle(const platform::PointerEvent& e);

    Event<> OnClick;
    // Raised on every pointer event before the state changes (sliders, swipes).
    Event<const platform::PointerEvent&> OnPointer;
    platform::Node* node = nullptr;

  private:
    void Paint();
    StateColors colors_;
    bool interactable_ = true, hovered_ = false, pressed_ = false;
    FPSButton fps_;
};

}  // namespace stackmate
