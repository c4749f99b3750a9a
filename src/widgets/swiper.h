#pragma once

#include "platform/node.h"
#include "widgets/event.h"

namespace stackmate {

// An invisible area that reports horizontal swipes: more than 30 canvas pixels between the
// press and the release raise OnSwipe(invert x sign): +1 when the pointer moved left.
class Swiper : public platform::Node::Attachment {
  public:
    static constexpr float MIN_DISTANCE = 30;
    float clickPos = 0;
    int invert = 1;
    Event<int> OnSwipe;

    // Gives `node` an invisible pointer area of `size` routed to this swiper.
    static Swiper& Make(platform::Node* node, platform::Vec2 size);
    void PointerDown(float x) { clickPos = x; }
    void PointerUp(float x);
    void ChangeDir() { invert = -invert; }
};

}  // namespace stackmate
