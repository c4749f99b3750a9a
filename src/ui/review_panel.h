#pragma once

#include "platform/node.h"
#include "review/background_review.h"
#include "ui/best_turn_arrow.h"
#include "ui/evaluation_bar.h"
#include "ui/evaluation_graph.h"
#include "ui/game_layout.h"

namespace stackmate {

class GameManager;
class MoveList;
class UserInterface;
class Views;
struct GameSceneParts;

// The review of the replay being watched: Master searches every turn on a worker thread while
// the window goes on, with a progress bar and a button that stops it (and starts it again); the
// move list marks the bad turns (?!, ?, ??) with the better turn beside them, the graph plots
// the game and goes to the turn clicked, and at every step the board shows the best turn as an
// arrow and the evaluation as a bar beside it. Over the move list's area in a wide window, over
// the far side's reserve in a tall one.
class ReviewPanel : public platform::Node::Attachment {
  public:
    // Master's time for each position of a review in the window.
    static constexpr int MOVETIME_MS = 300;

    ReviewPanel() = default;
    ~ReviewPanel() override;
    ReviewPanel(const ReviewPanel&) = delete;
    ReviewPanel& operator=(const ReviewPanel&) = delete;

    // Builds the parts (hidden until a review starts) and follows the frames.
    void Build(GameSceneParts& parts, GameManager& game);
    // Reviews the replay from its first turn (a review under way starts again); a game that
    // cannot be played again is said in the info line.
    void Start();
    void Stop();
    // What a frame does: takes the review's news and follows the board's step.
    void Update();

    const BackgroundReview& Review() const { return review_; }
    const EvaluationBar& Bar() const { return bar_; }
    const BestTurnArrow& Arrow() const { return arrow_; }
    EvaluationGraph& Graph() { return graph_; }
    // The time of each position's search (tests shorten it).
    master::ReviewLimits limits;

  private:
    void Layout(const GameLayout& layout);
    void ShowProgress();
    void ShowNotes();
    void FollowStep();
    void GoTo(int turn);

    GameManager* game_ = nullptr;
    UserInterface* ui_ = nullptr;
    Views* views_ = nullptr;
    MoveList* moveList_ = nullptr;
    platform::Node* moveListNode_ = nullptr;
    platform::Node* root_ = nullptr;
    platform::Node* fill_ = nullptr;
    platform::Node* text_ = nullptr;
    platform::Node* button_ = nullptr;
    platform::Rect progressArea_{};
    BackgroundReview review_;
    EvaluationBar bar_;
    BestTurnArrow arrow_;
    EvaluationGraph graph_;
    bool shown_ = false;
    int step_ = -1;
    size_t turnsShown_ = 0;
};

}  // namespace stackmate
