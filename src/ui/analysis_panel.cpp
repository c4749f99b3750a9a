/*
 * Runs the analysis board's panel: it starts an analysis when the game reaches a new position and
 * shows the results as text lines, an arrow and a bar. Build must come first, as it stores the
 * game and registers Update to run each frame. Update compares a small key of the game with the
 * last one analysed, restarts the analysis on a change and polls it for new lines. ShowLines then
 * passes them to the label, the arrow and the bar. Frame times are gathered for each position and
 * logged when it is left or the panel is destroyed.
 */
#include "ui/analysis_panel.h"

#include <algorithm>
#include <cstdio>

#include "ai/master/search_text.h"
#include "game/game_manager.h"
#include "game/position_file.h"
#include "game/puzzle.h"
#include "platform/engine.h"
#include "platform/fps_manager.h"
#include "platform/log.h"
#include "review/review_game.h"
#include "scene/user_interface.h"
#include "scene/views.h"
#include "settings/format.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_layout.h"
#include "ui/game_scene_nodes.h"
#include "ui/hud_widgets.h"
#include "ui/move_list.h"
#include "ui/study_launch.h"

namespace stackmate {

using platform::Node;
using platform::Rect;

namespace {
constexpr float WIDE_HEIGHT = 96;
constexpr float TOOL_WIDTH = 92;

// A score of the side to move as side 0 reads it: "+1.25" in pawns, "#3" for a mate side 0
// gives in 3, "#-3" for one it is given.
std::string ScoreForSideZero(int score, int side) {
    // MateDistance and the score speak for the side to move, so both signs turn for side 1: a
    // score of 125 becomes "-1.25", and a mate side 1 gives in 3 becomes "#-3".
    int turns = 0;
    if (master::MateDistance(score, turns)) return '#' + std::to_string(side == 0 ? turns : -turns);
    const int forZero = side == 0 ? score : -score;
    char text[24];
    std::snprintf(text, sizeof text, "%+.2f", forZero / 100.0);
    return text;
}
}  // namespace

// The analysis stops before the last report and before the members go. The frame callback captures
// `this`, so it has to be removed here or a later frame would call into a destroyed panel. The
// engine and the FPS manager may already be gone, hence the tests.
AnalysisPanel::~AnalysisPanel() {
    analysis_.Stop();
    if (started_) ReportFrames();
    if (frameRate_ && FPSManager::instance != nullptr)
        FPSManager::instance->RemoveRequest(frameRate_);
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

void AnalysisPanel::Build(GameSceneParts& parts, GameManager& game) {
    game_ = &game;
    ui_ = parts.ui;
    views_ = parts.views;
    moveList_ = parts.moveList;
    moveListNode_ = parts.canvas->Find("MoveList");

    root_ = parts.canvas->AddChild("ANALYSIS_Panel");
    // The background sorts just below the HUD and the text above it, so the lines stay readable on
    // the panel.
    root_->sortingOrder = kHudOrder - 1;
    root_->image.emplace();
    root_->image->tint = kPanelColor;
    lines_ = AddLabel(root_, "lines", {}, {500, 90}, 16, kTextColor, platform::TextAlign::Left);
    lines_->sortingOrder = kHudOrder + 1;
    const platform::PreferenceStore* stored = platform::Engine::Get().preferences.get();
    lines_->label->pictureSet =
        "piece/" + std::to_string(stored != nullptr ? stored->GetInt("PieceSkin", 1) : 1);

    // In the toolbar's row, in place of the tips and the hint.
    tools_ = parts.canvas->AddChild("ANALYSIS_Tools");
    // Slots lie 92 units apart and a button is 88 wide, which leaves a gap of 4. The button's text
    // is found by its message number followed by "_text", so it depends on the name AddButton
    // gives that child.
    const auto tool = [this](const char* name, int message, int slot, std::function<void()> act) {
        Node* button =
            AddButton(tools_, name, message, {TOOL_WIDTH * static_cast<float>(slot), 0, 0},
                      {TOOL_WIDTH - 4, 40}, kHudOrder, std::move(act));
        button->Find(std::to_string(message) + "_text")->label->fontSize = 16;
    };
    tool("BUTTON_Start", Language::VARIATION_START, 0, [this] { BackToStart(); });
    tool("BUTTON_Copy", Language::POSITION_COPY, 1, [this] { Copy(); });
    tool("BUTTON_Paste", Language::POSITION_PASTE, 2, [this] { Paste(); });
    for (Node* button :
         {ui_ != nullptr ? ui_->BUTTON_Tips : nullptr, ui_ != nullptr ? ui_->BUTTON_Hint : nullptr})
        if (button != nullptr) button->active = false;

    bar_.Build(parts.canvas);
    arrow_.Build(parts.world);
    // The person takes back as far as the position the board opened with.
    game.SetCanUndo(true);
    if (Puzzle* script = dynamic_cast<Puzzle*>(game.GetPuzzle()))
        script->SetName(Language::Message(Language::ANALYSIS_BOARD));

    // The panel joins the layout's callbacks and also places itself at once from the current
    // layout, without waiting for the next one.
    if (GameSceneLayout* layout = parts.canvas->Get<GameSceneLayout>()) {
        layout->onApplied.push_back([this](const GameLayout& l) { Layout(l); });
        Layout(layout->Current());
    }
    // Created even without an FPS manager, because Update calls Hold on it without a test.
    frameRate_ = std::make_shared<FPSController>("analysis", this);
    if (FPSManager::instance != nullptr) FPSManager::instance->AddFpsRequest(frameRate_);
    platform::Engine::Get().frames.OnUpdate(this, [this](float) { Update(); });
}

void AnalysisPanel::Layout(const GameLayout& l) {
    Rect area;
    if (l.shape == LayoutShape::Wide) {
        // Below the board's name line (the puzzle's), over the top of the move list.
        const Rect& list = l.moveList;
        // At most half of the list is covered: a list 300 high gives a panel of 96 and leaves 200
        // for the moves after the gap of 4, while one 150 high gives a panel of 75.
        const float height = std::min(WIDE_HEIGHT, list.height * 0.5f);
        area = {list.x, Top(list) - height, list.width, height};
        if (moveListNode_ != nullptr && moveList_ != nullptr) {
            const Rect rest{list.x, list.y, list.width, list.height - height - 4};
            moveListNode_->localPosition = Centre(rest);
            // Resize gets the size before scaling: a width of 300 at a side scale of 1.5 is passed
            // as 200.
            moveList_->Resize({rest.width / l.sideScale, rest.height / l.sideScale});
        }
    } else {
        // The foot's move list row: the lines take its place.
        area = {Left(l.screen), Bottom(l.moveList) - 2, l.screen.width, l.moveList.height + 4};
        if (moveListNode_ != nullptr) moveListNode_->active = false;
    }
    root_->localPosition = Centre(area);
    root_->image->size = {area.width, area.height};
    lines_->label->size = {area.width - 16, area.height};
    lines_->label->fontSize = l.shape == LayoutShape::Wide ? 18 : 13;
    tools_->localPosition = {Left(l.toolbar) + 250 * l.sideScale, Centre(l.toolbar).y, 0};
    tools_->localScale = {l.sideScale, l.sideScale, 1};
    bar_.Place(l);
}

void AnalysisPanel::Update() {
    CountFrame();
    const Key key{game_->Turns().size(), game_->Player(), static_cast<int>(game_->State())};
    // The key is stored only once the animation is over, so a change seen during one is still new
    // in the first frame after it. The default key has side and state -1, which lets the opening
    // position count as new.
    if (!(key == analysed_) && !game_->IsAnimating()) {
        // Must come before Analyse and the resets below, since the report reads the lines and
        // counters of the position being left.
        if (started_) ReportFrames();
        analysed_ = key;
        started_ = true;
        analysis_.Analyse(CurrentPosition(*game_), &game_->Patterns(), game_->Format(),
                          Preferences::MasterThreads());
        since_ = std::chrono::steady_clock::now();
        frames_ = 0;
        longestGapMs_ = longestWorkMs_ = 0;
    }
    if (analysis_.Poll()) ShowLines();
    // Set on every frame, so the frame rate request follows the analysis without separate calls at
    // its start and end.
    frameRate_->Hold(analysis_.Running());
}

// Writes one row for each line, such as "1. <b>+1.25</b>  turn  turn  (12)", with the depth last.
// Scores are turned to side 0's view, whichever side is to move.
std::string AnalysisPanel::LinesText() const {
    std::string text;
    const int side = analysis_.Side();
    int rank = 0;
    for (const master::SearchInfo& line : analysis_.Lines()) {
        if (!text.empty()) text += "\n";
        // A line may be shorter than LINE_TURNS, so the end is clamped to its length.
        std::vector<master::Move> first(
            line.pv.begin(),
            line.pv.begin() + std::min<std::ptrdiff_t>(LINE_TURNS, std::ssize(line.pv)));
        std::string turns;
        int mover = side;
        for (const master::Move& m : first) {
            turns += (turns.empty() ? "" : "  ") + master::TurnLogNotation(m, mover);
            // The turns of a line alternate between the players, starting with the side analysed,
            // and the notation needs to know whose turn it writes.
            mover = OtherPlayer(mover);
        }
        text += std::to_string(++rank) + ". <b>" + ScoreForSideZero(line.score, side) + "</b>  " +
                turns + "  (" + std::to_string(line.depth) + ")";
    }
    return text;
}

void AnalysisPanel::ShowLines() {
    lines_->label->text = LinesText();
    const auto& lines = analysis_.Lines();
    const int footSide = views_ != nullptr && views_->view2 ? 1 : 0;
    // Without a first turn there is nothing to point at, so the arrow and the bar are hidden
    // rather than left showing the previous position.
    if (lines.empty() || lines.front().pv.empty()) {
        arrow_.Hide();
        bar_.Hide();
        return;
    }
    arrow_.Show(lines.front().pv.front());
    const double mover = master::WinProbability(lines.front().score);
    // The probability belongs to the side to move and the bar is given side 0's: 0.7 for side 1 is
    // shown as 0.3.
    bar_.Show(analysis_.Side() == 0 ? mover : 1 - mover, footSide);
}

void AnalysisPanel::Copy() {
    platform::Device* device = platform::Engine::Get().device.get();
    if (device == nullptr || ui_ == nullptr) return;
    // The confirmation appears only when the device reports that the text was set.
    if (device->SetClipboardText(PositionTextOf(*game_)))
        ui_->ShowMessage(Language::Message(Language::POSITION_COPIED));
}

void AnalysisPanel::Paste() {
    platform::Device* device = platform::Engine::Get().device.get();
    if (device == nullptr) return;
    const std::string text = device->ClipboardText();
    PositionFile position;
    std::string error;
    // OpenAnalysis is tried only on a text that parsed. Either step can fill `error`, which the
    // message below shows.
    if (ParsePositionFile(text, "clipboard", position, error) &&
        OpenAnalysis(text, position.format, error))
        return;
    if (ui_ != nullptr)
        ui_->ShowMessage(Format(Language::Message(Language::POSITION_NOT_PASTED), {error}));
}

void AnalysisPanel::BackToStart() {
    while (!game_->Turns().empty()) {
        const size_t before = game_->Turns().size();
        game_->UndoButton();
        // An undo that leaves the count unchanged ends the loop, which would otherwise never
        // finish.
        if (game_->Turns().size() == before) break;
    }
}

void AnalysisPanel::CountFrame() {
    const auto now = std::chrono::steady_clock::now();
    // The first frame after a reset has no earlier one to measure from, so it only sets the time.
    // Frames at 10, 26 and 60 ms give gaps of 16 and 34, and 34 is kept.
    if (frames_ > 0) {
        longestGapMs_ = std::max(
            longestGapMs_, std::chrono::duration<double, std::milli>(now - lastFrame_).count());
        if (platform::Engine::Get().device)
            longestWorkMs_ =
                std::max(longestWorkMs_, platform::Engine::Get().device->LastFrameWorkMs());
    }
    lastFrame_ = now;
    ++frames_;
}

void AnalysisPanel::ReportFrames() {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since_)
            .count();
    // Depth 0 stands for a position left before any line arrived.
    const int depth = analysis_.Lines().empty() ? 0 : analysis_.Lines().front().depth;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Analysis of a position for %.0f ms: depth %d, %d frames, longest frame %.1f ms "
                  "(work %.1f ms)",
                  ms, depth, frames_, longestGapMs_, longestWorkMs_);
    // Routine: shown only in a verbose log.
    platform::LogDebug(line);
}

}  // namespace stackmate
