// The review of a replay and the analysis board in the game scene, headless: the review runs
// beside the frames to its end, marks the turns and follows the steps with its arrow and bar;
// the analysis board follows the turns of both sides with three lines, and copies its position.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/position_file.h"
#include "game/replay_file.h"
#include "rules/authored_data.h"
#include "scenarios/mode_scene_fixture.h"
#include "scene/user_interface.h"
#include "settings/preferences.h"
#include "ui/analysis_panel.h"
#include "ui/game_scene_builder.h"
#include "ui/move_list.h"
#include "ui/review_panel.h"
#include "ui/study_launch.h"
#include "widgets/clickable.h"

namespace stackmate::test {
namespace {

using platform::Node;

const std::string DATA = STACKMATE_TEST_DATA_DIR;

class StudyTest : public ModeSceneTest {
  protected:
    // A study opens in a game scene loaded anew; the tests build that scene themselves.
    StudyTest() {
        engine.scenes.Register(GAME_SCENE, [](platform::Scene&) {});
    }
    // Frames until `done` (the workers run meanwhile), at most 60 s of the wall clock.
    template <typename Done>
    bool FramesUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            engine.Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    template <typename T>
    T& Panel() {
        T* panel = scene->root.FindAttached<T>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    GameManager& Open(GAME_TYPE mode, const std::string& file, bool review) {
        settings().gamemode = mode;
        settings().formationFile.clear();
        settings().sourcePath = file;
        settings().review = review;
        settings().analysis = !review;
        return Build();
    }
};

TEST_F(StudyTest, AReplayIsReviewedBesideTheFramesAndTheBoardFollowsItsSteps) {
    GameManager& g = Open(REPLAY, DATA + "/review/piece_given_away.rpl", true);
    ReviewPanel& panel = Panel<ReviewPanel>();
    // The window's threads setting; one thread makes a node budget's review the same every run.
    EXPECT_EQ(panel.limits.threads, Preferences::MasterThreads());
    panel.limits.threads = 1;
    panel.limits.nodes = 2000;
    ASSERT_TRUE(FramesUntil([&] { return panel.Review().Complete(); }));
    engine.Step();
    const auto& turns = panel.Review().Turns();
    ASSERT_EQ(turns.size(), 15u);
    EXPECT_EQ(panel.Review().Searched(), 16);
    EXPECT_EQ(scene->root.Find("Canvas/REVIEW_Panel/text")->label->text.rfind("Accuracy: ", 0), 0u);

    // The blunder is marked in the move list, with the better turn beside it.
    const MoveList* list = scene->root.FindAttached<MoveList>();
    ASSERT_EQ(list->Notes().size(), 15u);
    EXPECT_NE(list->Notes()[14].find("??"), std::string::npos) << list->Notes()[14];
    EXPECT_NE(list->Notes()[14].find("> *I2)"), std::string::npos) << list->Notes()[14];

    // A click on the graph goes to that turn; the arrow shows the best turn there, the bar the
    // evaluation, and both follow the replay's steps.
    EvaluationGraph& graph = panel.Graph();
    graph.onSelect(15);
    engine.Step();
    EXPECT_EQ(g.Turns().size(), 15u);
    EXPECT_FALSE(panel.Arrow().Shown());
    EXPECT_NEAR(panel.Bar().Share(), SideZeroShare(turns[14]), 1e-9);
    graph.onSelect(14);
    engine.Step();
    EXPECT_EQ(g.Turns().size(), 14u);
    ASSERT_TRUE(panel.Arrow().Shown());
    EXPECT_EQ(panel.Arrow().Turn(), turns[14].best);
    EXPECT_NEAR(panel.Bar().Share(), master::WinProbability(turns[14].bestScore), 1e-9);
    g.UndoButton();
    engine.Step();
    EXPECT_EQ(panel.Arrow().Turn(), turns[13].best);
    EXPECT_NEAR(panel.Bar().Share(), 1 - master::WinProbability(turns[13].bestScore), 1e-9);
    EXPECT_EQ(graph.TurnAt(graph.Root()->WorldPosition().x), 8);

    // A review of ten seconds a position stops at once with the button.
    panel.limits.nodes = 0;
    panel.limits.movetimeMs = 10000;
    panel.Start();
    engine.Step();
    EXPECT_TRUE(panel.Review().Running());
    Node* stop = scene->root.Find("Canvas/REVIEW_Panel/BUTTON_ReviewStop");
    ASSERT_NE(stop, nullptr);
    stop->Get<Clickable>()->OnClick();
    EXPECT_FALSE(panel.Review().Running());
    EXPECT_FALSE(panel.Review().Complete());
}

TEST_F(StudyTest, AFinishedGameOpensForItsReviewAndItsPositionOnTheAnalysisBoard) {
    GameManager& watched = Open(REPLAY, DATA + "/review/ends_in_mate.rpl", false);
    dynamic_cast<Replay*>(watched.GetReplay())->GoTo(177);
    ASSERT_EQ(watched.State(), ENDED);
    std::string error;
    ASSERT_TRUE(OpenReview(watched, error)) << error;
    EXPECT_TRUE(engine.scenes.IsLoading());
    EXPECT_EQ(settings().gamemode, REPLAY);
    EXPECT_TRUE(settings().review);
    std::string text;
    ReplayFile file;
    ASSERT_TRUE(ReadAuthoredFile(settings().sourcePath, text, error) &&
                ParseReplayFile(text, "review", file, error))
        << error;
    EXPECT_EQ(file.moves.size(), 177u);
    // The scene opened for it starts the review at once.
    Build();
    engine.Step();
    EXPECT_TRUE(Panel<ReviewPanel>().Review().Running());
    EXPECT_EQ(Panel<ReviewPanel>().Review().Positions(), 178);
    EXPECT_FALSE(settings().review);

    // The position of a step opens on the analysis board, with its side to move.
    GameManager& stepped = *game;
    dynamic_cast<Replay*>(stepped.GetReplay())->GoTo(41);
    const std::string position = PositionTextOf(stepped);
    ASSERT_TRUE(OpenAnalysis(position, stepped.Format(), error)) << error;
    EXPECT_TRUE(engine.scenes.IsLoading());
    EXPECT_EQ(settings().gamemode, PUZZLE);
    EXPECT_TRUE(settings().analysis);
    GameManager& board = Build();
    engine.Step();
    EXPECT_EQ(board.Player(), 1);
    EXPECT_EQ(PositionTextOf(board), position);
    EXPECT_NE(scene->root.FindAttached<AnalysisPanel>(), nullptr);
    EXPECT_EQ(scene->root.FindAttached<ReviewPanel>(), nullptr);
}

TEST_F(StudyTest, TheAnalysisBoardFollowsBothSidesAndCopiesItsPosition) {
    GameManager& g = Open(PUZZLE, DATA + "/positions/basic.pzl", false);
    AnalysisPanel& panel = Panel<AnalysisPanel>();
    ASSERT_TRUE(FramesUntil([&] {
        return !panel.Analysis().Lines().empty() && panel.Analysis().Lines()[0].depth >= 3;
    }));
    EXPECT_EQ(panel.Analysis().Lines().size(), 3u);
    const std::string lines = panel.LinesText();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_EQ(panel.Analysis().Side(), 0);
    EXPECT_TRUE(panel.Arrow().Shown());
    EXPECT_EQ(panel.Arrow().Turn(), panel.Analysis().Lines()[0].pv[0]);
    EXPECT_TRUE(panel.Bar().Shown());

    // The person plays side 0, then side 1: nothing answers, and the analysis follows.
    for (int side : {0, 1}) {
        ASSERT_EQ(g.Player(), side);
        EXPECT_TRUE(g.CanMakeMove(side));
        ASSERT_TRUE(PlayAnyMove());
        ASSERT_TRUE(FramesUntil([&] {
            return panel.Analysis().Side() == 1 - side && !panel.Analysis().Lines().empty();
        }));
    }
    EXPECT_EQ(g.Turns().size(), 2u);
    panel.BackToStart();
    EXPECT_TRUE(g.Turns().empty());
    EXPECT_EQ(g.Player(), 0);

    // The position copied reads back as the position on the board.
    panel.Copy();
    const std::string copied = engine.Device().ClipboardText();
    PositionFile position;
    std::string error;
    ASSERT_TRUE(ParsePositionFile(copied, "clipboard", position, error)) << error;
    EXPECT_EQ(position.pieces.size(), 5u);
    EXPECT_EQ(position.side, 0);
    EXPECT_EQ(copied, PositionTextOf(g));
    // A clipboard without a position is refused, saying why.
    engine.Device().SetClipboardText("not a position");
    panel.Paste();
    EXPECT_EQ(Hud().INFO->label->text.rfind("The clipboard holds no position: clipboard:1:", 0), 0u)
        << Hud().INFO->label->text;
}

}  // namespace
}  // namespace stackmate::test
