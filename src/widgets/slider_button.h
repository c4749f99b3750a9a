#pragma once

#include "platform/node.h"

namespace stackmate {

// A slider drawn by the renderer: the first child's image carries a material whose "_Progress"
// (0..1) is the filled fraction. Pressing or dragging sets the value from the pointer's place
// along the slider's width. Raises no event: owners read `value()`.
class SliderButton : public platform::Node::Attachment {
  public:
    float minVal = 0, maxVal = 1;
    platform::Material matType;  // the material template, copied for this slider
    platform::Node* node = nullptr;

    // Gives the bar its own copy of the template (done by Set when needed).
    void Wake();
    float value() const { return m_value; }
    void Set(float v);
    // Pointer down or drag at `local` x in the slider's frame (its pointer area is centred).
    void PointerAt(float localX);
    float Progress() const;

  private:
    platform::Node* Bar() const;
    void SetProgress(float p);
    float m_value = 0;
    bool woken_ = false;
};

}  // namespace stackmate
