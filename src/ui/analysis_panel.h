#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/node.h"
#include "review/position_analysis.h"
#include "ui/best_turn_arrow.h"
#include "ui/evaluation_bar.h"
#include "ui/game_layout.h"

namespace stackmate {

class FPSController;
class GameManager;
class MoveList;
class UserInterface;
class Views;
struct GameSceneParts;

// The analysis board: a free game whose both sides the person plays (a variation, taken back
// turn by turn or all at once to the start), while Master analyses every position it reaches
// on a worker thread without a limit: its three best lines with their scores and first turns,
// the best turn as an arrow and the evaluation as a bar beside the board. The position can be
// copied to the clipboard as the puzzle format's text, and such a text pasted opens a new board.
class AnalysisPanel : public platform::Node::Attachment {
  public:
    static constexpr int LINE_TURNS = 4;  // the first turns shown of each line

    AnalysisPanel() = default;
    ~AnalysisPanel() override;
    AnalysisPanel(const AnalysisPanel&) = delete;
    AnalysisPanel& operator=(const AnalysisPanel&) = delete;

    void Build(GameSceneParts& parts, GameManager& game);
    // What a frame does: a new position is analysed, the newest lines shown.
    void Update();
    void Copy();
    void Paste();
    void BackToStart();

    const PositionAnalysis& Analysis() const { return analysis_; }
    const EvaluationBar& Bar() const { return bar_; }
    const BestTurnArrow& Arrow() const { return arrow_; }
    std::string LinesText() const;

  private:
    void Layout(const GameLayout& layout);
    void ShowLines();
    void CountFrame();
    void ReportFrames();

    GameManager* game_ = nullptr;
    UserInterface* ui_ = nullptr;
    Views* views_ = nullptr;
    MoveList* moveList_ = nullptr;
    platform::Node* moveListNode_ = nullptr;
    platform::Node* root_ = nullptr;
    platform::Node* lines_ = nullptr;
    platform::Node* tools_ = nullptr;
    PositionAnalysis analysis_;
    // The frame rate is held high while Master analyses, so that its lines come in smoothly.
    std::shared_ptr<FPSController> frameRate_;
    EvaluationBar bar_;
    BestTurnArrow arrow_;
    // The position analysed: the turns played, the side to move and the phase.
    struct Key {
        size_t turns = 0;
        int side = -1;
        int state = -1;
        bool operator==(const Key&) const = default;
    } analysed_;
    bool started_ = false;
    // The frames while one position is analysed: their count, longest gap and longest work.
    std::chrono::steady_clock::time_point since_{}, lastFrame_{};
    int frames_ = 0;
    double longestGapMs_ = 0, longestWorkMs_ = 0;
};

}  // namespace stackmate
