// A replay played again for its review: the positions it keeps, the review over them (its curve,
// classes and summary, its progress and its stop), and the settings it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ai/master/review.h"
#include "game/game_manager.h"
#include "review/review_game.h"
#include "rules/authored_data.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

const std::string DATA = std::string(STACKMATE_TEST_DATA_DIR) + "/review/";

// Prepares preferences, language and game settings before each test body, since replaying a game
// runs against them.
class ReviewGameTest : public test::HeadlessTest {
  protected:
    ReviewGameTest() {
        Preferences::Init();
        Language::Create().LoadLanguage(0);
        GameSettings::Create();
    }
    // Fills an out parameter and returns void because the ASSERT macros return from the function
    // they stand in. A failed one leaves Load only: the calling test goes on with whatever `out`
    // holds.
    void Load(const std::string& name, ReviewGame& out) {
        std::string text, error;
        ReplayFile file;
        ASSERT_TRUE(ReadAuthoredFile(DATA + name, text, error)) << error;
        ASSERT_TRUE(ParseReplayFile(text, name, file, error)) << error;
        const auto rules = LoadAuthoredRules(engine.text->Root(), error);
        ASSERT_TRUE(rules) << error;
        ASSERT_TRUE(LoadReviewGame(file, name, *rules, out, error)) << error;
    }
};

TEST_F(ReviewGameTest, KeepsThePositionBeforeEveryTurnAndTheEnd) {
    GameSettings& settings = *GameSettings::instance;
    // Set before Load so that a replay which left its own values behind would show in the
    // comparisons at the end of the test.
    settings.gamemode = VERSUS_AI;
    settings.formationType = 2;
    settings.gameTimer = 300;
    settings.tiles = 9;
    settings.gameType = 2;

    ReviewGame game;
    Load("ends_in_mate.rpl", game);
    const auto& positions = game.input.positions;
    // 177 turns give 178 positions, the last being the one after the final turn. Only turns have
    // notation, so that list is one shorter.
    ASSERT_EQ(positions.size(), 178u);
    ASSERT_EQ(game.notation.size(), 177u);
    // Leaves out the last position, which has no played move. Writing i + 1 < size() also avoids
    // the wrap of size() - 1 on an empty list.
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        const master::ReviewPosition& p = positions[i];
        // Side 0 moves first and the sides alternate, so position 0 belongs to side 0 and position
        // 1 to side 1.
        EXPECT_EQ(p.side, static_cast<int>(i % 2)) << i;
        EXPECT_EQ(p.outcome, master::PositionOutcome::PLAYING) << i;
        EXPECT_NE(std::find(p.legal.begin(), p.legal.end(), p.played), p.legal.end()) << i;
    }
    EXPECT_EQ(positions.back().outcome, master::PositionOutcome::MATED);
    EXPECT_TRUE(positions.back().played.IsNone());
    // The settings of the next game are those of before.
    EXPECT_EQ(settings.gamemode, VERSUS_AI);
    EXPECT_EQ(settings.formationType, 2);
    EXPECT_EQ(settings.gameTimer, 300);
    EXPECT_EQ(settings.gameType, 2);
}

TEST_F(ReviewGameTest, ReviewReportsProgressToTheEndAndStopsWhenAsked) {
    ReviewGame game;
    Load("piece_given_away.rpl", game);
    master::ReviewLimits limits;
    limits.nodes = 500;
    std::vector<int> progress;
    std::vector<master::TurnReview> turns;
    master::GameReview review;
    EXPECT_TRUE(review.Run(
        game.input, limits, [&](const master::TurnReview& t) { turns.push_back(t); },
        [&](int searched, int positions) {
            // The total is the same in every call; only the searched count grows.
            EXPECT_EQ(positions, 16);
            progress.push_back(searched);
        }));
    ASSERT_EQ(turns.size(), 15u);
    // Progress counts positions and the other callback counts turns: sixteen calls against
    // fifteen, since nothing is played from the last position.
    EXPECT_EQ(progress.size(), 16u);
    EXPECT_EQ(progress.back(), 16);
    for (size_t i = 0; i < turns.size(); ++i) {
        // Turns are numbered from 1 and positions from 0, so turns[0] has number 1 and describes
        // the move played from positions[0].
        EXPECT_EQ(turns[i].turn, static_cast<int>(i) + 1);
        EXPECT_EQ(turns[i].played, game.input.positions[i].played);
        // Holds both ways: a turn is BEST exactly when the move played is the one the search
        // preferred.
        EXPECT_EQ(turns[i].turnClass == master::TurnClass::BEST, turns[i].best == turns[i].played);
    }

    // A stop set after the third turn ends the review there.
    std::atomic<bool> stop{false};
    // The limits keep a pointer to the flag, so the flag has to outlive the run. The node limit of
    // 500 still applies.
    limits.stop = &stop;
    turns.clear();
    master::GameReview stopped;
    EXPECT_FALSE(stopped.Run(game.input, limits, [&](const master::TurnReview& t) {
        turns.push_back(t);
        // Set from inside the third callback, while Run is still going. Run has to notice it
        // before it reports a fourth turn, and then returns false. This call also passes no
        // progress callback.
        if (turns.size() == 3) stop = true;
    }));
    EXPECT_EQ(turns.size(), 3u);
}

TEST(ReviewCurve, ClassesAndAccuracyFollowTheDocumentedThresholds) {
    EXPECT_DOUBLE_EQ(master::WinProbability(0), 0.5);
    // A lead of 300 is one unit of the logistic curve, 1 / (1 + e^-1), or about 0.731.
    EXPECT_NEAR(master::WinProbability(300), 1.0 / (1.0 + std::exp(-1.0)), 1e-12);
    EXPECT_NEAR(master::WinProbability(-300) + master::WinProbability(300), 1.0, 1e-12);
    // Scores a few points short of mate must come out as exactly 1 and 0, so these checks allow no
    // tolerance.
    EXPECT_EQ(master::WinProbability(master::MATE_SCORE - 3), 1.0);
    EXPECT_EQ(master::WinProbability(-master::MATE_SCORE + 2), 0.0);

    struct Case {
        double loss;
        bool best;
        master::TurnClass expected;
    };
    // Each threshold belongs to the worse class: 0.0499 is still GOOD and 0.05 is already an
    // INACCURACY. The last row shows that the best move stays BEST even with a loss of 0.9.
    for (const Case& c : std::vector<Case>{{0.0, false, master::TurnClass::GOOD},
                                           {0.0499, false, master::TurnClass::GOOD},
                                           {0.05, false, master::TurnClass::INACCURACY},
                                           {0.0999, false, master::TurnClass::INACCURACY},
                                           {0.10, false, master::TurnClass::MISTAKE},
                                           {0.1999, false, master::TurnClass::MISTAKE},
                                           {0.20, false, master::TurnClass::BLUNDER},
                                           {0.9, true, master::TurnClass::BEST}})
        EXPECT_EQ(master::ClassifyLoss(c.loss, c.best), c.expected) << c.loss;

    EXPECT_NEAR(master::TurnAccuracy(0), 100.0, 1e-3);
    EXPECT_EQ(master::TurnAccuracy(1.0), 0.0);
    std::vector<master::TurnReview> turns(4);
    // Sides run 0, 1, 0, 1, and only side 1 gets losses, so a summary that mixed the sides would
    // give wrong counts or a wrong accuracy.
    turns[1].side = turns[3].side = 1;
    turns[1].loss = 0.3;
    turns[1].turnClass = master::TurnClass::BLUNDER;
    turns[3].loss = 0.06;
    turns[3].turnClass = master::TurnClass::INACCURACY;
    const master::SideSummary black = master::Summarise(turns, 1);
    EXPECT_EQ(black.blunders, 1);
    EXPECT_EQ(black.mistakes, 0);
    EXPECT_EQ(black.inaccuracies, 1);
    // The accuracy is the mean of the accuracies of the turns, not the accuracy of the mean loss.
    EXPECT_NEAR(black.accuracy, (master::TurnAccuracy(0.3) + master::TurnAccuracy(0.06)) / 2, 1e-9);
    EXPECT_NEAR(master::Summarise(turns, 0).accuracy, 100.0, 1e-3);
    // With no turns there is nothing to average, and the result is defined as 100.
    EXPECT_EQ(master::Summarise({}, 0).accuracy, 100.0);
}

}  // namespace
}  // namespace stackmate
