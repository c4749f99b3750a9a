#pragma once

#include "platform/node.h"

namespace stackmate {

// A horizontal scroll area: a viewport `width` units wide centred on `node` that shows part of
// one content row. The content's children stand `spacing` apart from the left; position 0 shows
// the first ones, 1 the last ones. Children outside the viewport are hidden. A row that fits
// is centred.
class ScrollArea : public platform::Node::Attachment {
  public:
    platform::Node* node = nullptr;
    platform::Node* content = nullptr;
    float width = 0;
    float spacing = 65;

    // Puts `row` under the viewport and shows its start.
    void SetContent(platform::Node* row);
    // The horizontal position, kept within 0..1.
    void SetHorizontalPosition(float position);
    float HorizontalPosition() const { return position_; }

  private:
    void Layout();
    float position_ = 0;
};

}  // namespace stackmate
