/*
 * Plots reviewed turns as reused nodes around a middle line and turns clicks back into turn
 * numbers. Place, SetTurns and SetCurrent store their input and run Draw, which lays everything
 * out again from the stored values; Build has to come first for anything to show. Columns are
 * spaced by the game's total, not by the turns reviewed so far, so they keep their places as more
 * reviews arrive.
 */
#include "ui/evaluation_graph.h"

#include <algorithm>

#include "ui/hud_widgets.h"

namespace stackmate {

using platform::Node;

namespace {
constexpr platform::Color BACK{0.08f, 0.08f, 0.1f, 1};
constexpr platform::Color LIGHT{0.90f, 0.88f, 0.82f, 0.9f};
constexpr platform::Color DARK{0.45f, 0.47f, 0.55f, 0.9f};
constexpr platform::Color LINE{0.6f, 0.6f, 0.65f, 1};
constexpr platform::Color CURSOR{0.95f, 0.78f, 0.25f, 1};
constexpr float MARK_SIZE = 6;
// Over the reserve's buttons and counts, as the review's progress row.
constexpr int ORDER = kHudOrder + 4;
}  // namespace

platform::Color ClassColour(master::TurnClass c) {
    switch (c) {
        case master::TurnClass::INACCURACY:
            return {0.95f, 0.85f, 0.25f, 1};
        case master::TurnClass::MISTAKE:
            return {0.98f, 0.55f, 0.15f, 1};
        case master::TurnClass::BLUNDER:
            return {0.95f, 0.22f, 0.22f, 1};
        default:
            return {0.45f, 0.8f, 0.45f, 1};
    }
}

const char* ClassMark(master::TurnClass c) {
    switch (c) {
        case master::TurnClass::INACCURACY:
            return "?!";
        case master::TurnClass::MISTAKE:
            return "?";
        case master::TurnClass::BLUNDER:
            return "??";
        default:
            return "";
    }
}

double SideZeroShare(const master::TurnReview& turn) {
    const double mover = master::WinProbability(turn.score);
    // The score counts for the side that moved, so a 0.7 for side 1 becomes 0.3 for side 0.
    return turn.side == 0 ? mover : 1.0 - mover;
}

void EvaluationGraph::Build(Node* canvas) {
    root_ = canvas->AddChild("EvaluationGraph");
    root_->sortingOrder = ORDER;
    root_->image.emplace();
    root_->image->tint = BACK;
    root_->pointer.emplace();
    root_->pointer->onEvent = [this](const platform::PointerEvent& e) {
        if (e.kind != platform::PointerEventKind::Click || total_ <= 0) return;
        const int turn = TurnAt(e.world.x);
        if (onSelect) onSelect(turn);
    };
    middle_ = root_->AddChild("middle");
    middle_->sortingOrder = ORDER + 1;
    middle_->image.emplace();
    middle_->image->tint = LINE;
    cursor_ = root_->AddChild("cursor");
    cursor_->sortingOrder = ORDER + 3;
    cursor_->image.emplace();
    cursor_->image->tint = CURSOR;
    root_->active = false;
}

void EvaluationGraph::SetActive(bool on) {
    if (root_ != nullptr) root_->active = on;
}

void EvaluationGraph::Place(const platform::Rect& area) {
    area_ = area;
    Draw();
}

void EvaluationGraph::SetTurns(const std::vector<master::TurnReview>& turns, int total) {
    turns_ = turns;
    total_ = total;
    Draw();
}

void EvaluationGraph::SetCurrent(int turn) {
    if (turn == current_) return;
    current_ = turn;
    Draw();
}

int EvaluationGraph::TurnAt(float canvasX) const {
    if (total_ <= 0 || !(area_.width > 0)) return 0;
    const float share = (canvasX - area_.x) / area_.width;
    // With the area at x 100, 400 wide, and 40 turns, a click at 125 gives 2.5, cut to 2, plus 1:
    // turn 3. The right edge would give 41, which the clamp brings back to 40.
    return std::clamp(static_cast<int>(share * static_cast<float>(total_)) + 1, 1, total_);
}

Node* EvaluationGraph::Column(size_t index) {
    // Nodes are made on first need and kept, so a redraw reuses them.
    while (columns_.size() <= index) {
        Node* column = root_->AddChild("column" + std::to_string(columns_.size()));
        column->sortingOrder = ORDER + 1;
        column->image.emplace();
        columns_.push_back(column);
    }
    return columns_[index];
}

Node* EvaluationGraph::Mark(size_t index) {
    while (marks_.size() <= index) {
        Node* mark = root_->AddChild("mark" + std::to_string(marks_.size()));
        mark->sortingOrder = ORDER + 2;
        mark->image.emplace();
        mark->image->size = {MARK_SIZE, MARK_SIZE};
        marks_.push_back(mark);
    }
    return marks_[index];
}

void EvaluationGraph::Draw() {
    if (root_ == nullptr) return;
    root_->localPosition = {area_.x + area_.width / 2, area_.y + area_.height / 2, 0};
    root_->image->size = {area_.width, area_.height};
    root_->pointer->size = root_->image->size;
    middle_->image->size = {area_.width, 1};
    const float step = total_ > 0 ? area_.width / static_cast<float>(total_) : 0;
    // Leaves MARK_SIZE free at each end for the marks: at height 100 half is 44, so a share of
    // 0.75 gives a lead of 22 and a full share 44.
    const float half = area_.height / 2 - MARK_SIZE;
    size_t marks = 0;
    for (size_t i = 0; i < turns_.size(); ++i) {
        const master::TurnReview& t = turns_[i];
        const float lead = static_cast<float>(SideZeroShare(t) - 0.5) * 2 * half;
        // Turns count from 1, so the half step back puts a column in the middle of its slot: at
        // step 10, turn 3 stands 25 from the left edge, in line with TurnAt.
        const float x = -area_.width / 2 + step * (static_cast<float>(t.turn) - 0.5f);
        Node* column = Column(i);
        column->active = true;
        column->localPosition = {x, lead / 2, 0};
        // At least one unit each way, so an even turn or a very long game still shows a column.
        column->image->size = {std::max(1.0f, step), std::max(1.0f, std::abs(lead))};
        column->image->tint = lead >= 0 ? LIGHT : DARK;
        // Marks are counted apart from columns, so turns without one leave no gaps in the mark
        // nodes.
        if (ClassMark(t.turnClass)[0] == '\0') continue;
        Node* mark = Mark(marks++);
        mark->active = true;
        mark->image->tint = ClassColour(t.turnClass);
        // The mark stands on the mover's side of the line.
        mark->localPosition = {x, (t.side == 0 ? 1.0f : -1.0f) * (half + MARK_SIZE / 2), 0};
    }
    // Nodes left from a longer earlier list are hidden, not removed.
    for (size_t i = turns_.size(); i < columns_.size(); ++i)
        columns_[i]->active = false;
    for (size_t i = marks; i < marks_.size(); ++i)
        marks_[i]->active = false;
    cursor_->active = total_ > 0;
    // The cursor stands at the right edge of the current turn's slot, and at the graph's left edge
    // for 0.
    cursor_->localPosition = {-area_.width / 2 + step * static_cast<float>(current_), 0, 0};
    cursor_->image->size = {2, area_.height};
}

}  // namespace stackmate
