#pragma once

#include <functional>
#include <vector>

#include "ai/master/review.h"
#include "platform/math.h"
#include "platform/node.h"

namespace stackmate {

// The review's plot of the game: one column a turn from the middle line, up by side 0's lead in
// expected score after the turn and down by side 1's, a mark over each bad turn (its colour by
// class), and a cursor at the turn the board stands at. A click on it chooses the turn under
// the pointer.
class EvaluationGraph {
  public:
    std::function<void(int turn)> onSelect;

    void Build(platform::Node* canvas);
    void Place(const platform::Rect& area);
    // The game's `total` turns, of which `turns` are reviewed so far.
    void SetTurns(const std::vector<master::TurnReview>& turns, int total);
    // The cursor after `turn` turns (0 the start).
    void SetCurrent(int turn);
    void SetActive(bool on);
    // The turn (1 .. total) a click at canvas x would choose.
    int TurnAt(float canvasX) const;
    platform::Node* Root() const { return root_; }

  private:
    void Draw();
    platform::Node* Column(size_t index);
    platform::Node* Mark(size_t index);

    platform::Node* root_ = nullptr;
    platform::Node* middle_ = nullptr;
    platform::Node* cursor_ = nullptr;
    std::vector<platform::Node*> columns_;
    std::vector<platform::Node*> marks_;
    platform::Rect area_{};
    std::vector<master::TurnReview> turns_;
    int total_ = 0;
    int current_ = 0;
};

// The colour a review marks a turn of this class with (the same in the move list and graph).
platform::Color ClassColour(master::TurnClass c);
// "?!", "?" or "??" for the bad classes, "" for the others.
const char* ClassMark(master::TurnClass c);
// Side 0's expected score after a reviewed turn.
double SideZeroShare(const master::TurnReview& turn);

}  // namespace stackmate
