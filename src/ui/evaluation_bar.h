#pragma once

#include "platform/math.h"
#include "platform/node.h"
#include "ui/game_layout.h"

namespace stackmate {

// A bar beside the board showing Master's evaluation as the expected score: side 0's share in
// light from one end, side 1's in dark from the other, the end of the side at the foot of the
// screen being that side's. Drawn on the canvas over the board's edge.
class EvaluationBar {
  public:
    void Build(platform::Node* canvas);
    // The bar's rectangle (canvas units): in the gap right of the board in a wide window, along
    // the board's left edge in a tall one.
    void Place(const GameLayout& layout);
    // `share` is side 0's expected score (0 .. 1); `footSide` the side at the foot.
    void Show(double share, int footSide);
    void Hide();
    // Side 0's share shown (tests).
    double Share() const { return share_; }
    bool Shown() const;

  private:
    void Layout();
    platform::Node* root_ = nullptr;
    platform::Node* light_ = nullptr;
    platform::Node* mark_ = nullptr;
    platform::Rect area_{};
    double share_ = 0.5;
    int footSide_ = 0;
};

}  // namespace stackmate
