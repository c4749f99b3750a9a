// The review and the analysis on their worker threads: what the main thread reads of them,
// their end and their stop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "review/background_review.h"
#include "review/position_analysis.h"
#include "rules/authored_data.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

using Clock = std::chrono::steady_clock;

// Prepares preferences, language and game settings before each test body, so that Load can turn a
// replay from the test data into the positions that both background classes take.
class BackgroundReviewTest : public test::HeadlessTest {
  protected:
    BackgroundReviewTest() {
        Preferences::Init();
        Language::Create().LoadLanguage(0);
        GameSettings::Create();
    }
    // Returns a value, so it can't use ASSERT_TRUE, which needs a void function. The && chain ends
    // at the first step that fails and prints its message, but the calling test then goes on with
    // whatever `game` holds.
    ReviewGame Load(const std::string& name) {
        const std::string path = std::string(STACKMATE_TEST_DATA_DIR) + "/review/" + name;
        std::string text, error;
        ReplayFile file;
        ReviewGame game;
        const auto rules = LoadAuthoredRules(engine.text->Root(), error);
        EXPECT_TRUE(rules && ReadAuthoredFile(path, text, error) &&
                    ParseReplayFile(text, name, file, error) &&
                    LoadReviewGame(file, name, *rules, game, error))
            << error;
        return game;
    }
    // Polls as a frame would, until `done` or 60 s.
    template <typename Done>
    static bool PollUntil(Done done) {
        // The steady clock keeps the limit right if the wall clock is changed. The sleep below
        // leaves the processor to the worker between polls.
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < until) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(BackgroundReviewTest, TheReviewRunsToTheEndBesideTheFramesOrStopsAtOnce) {
    BackgroundReview review;
    master::ReviewLimits limits;
    limits.nodes = 500;
    review.Start(Load("piece_given_away.rpl"), limits);
    // Fifteen turns make sixteen positions: one before each turn and the one after the last.
    EXPECT_EQ(review.Positions(), 16);
    ASSERT_TRUE(PollUntil([&] {
        review.Poll();
        return !review.Running();
    }));
    EXPECT_TRUE(review.Complete());
    EXPECT_EQ(review.Searched(), 16);
    ASSERT_EQ(review.Turns().size(), 15u);
    EXPECT_EQ(review.Turns().back().turnClass, master::TurnClass::BLUNDER);

    // Ten seconds a position: stopped at once, with what was found.
    limits.nodes = 0;
    // The node limit is cleared above, so time alone bounds the search. The same object starts
    // again after a finished run, so Complete() has to go back from true to false.
    limits.movetimeMs = 10000;
    review.Start(Load("piece_given_away.rpl"), limits);
    EXPECT_TRUE(review.Running());
    const auto start = Clock::now();
    review.Stop();
    // One second is far below the ten allowed for a single position, so a Stop that waited for the
    // current search to use up its time would fail here.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(review.Running());
    EXPECT_FALSE(review.Complete());
    EXPECT_LT(review.Turns().size(), 15u);
}

TEST_F(BackgroundReviewTest, TheAnalysisFindsThreeDistinctLinesUntilStopped) {
    const ReviewGame game = Load("piece_given_away.rpl");
    PositionAnalysis analysis;
    // One thread, and several sharing the table (the window passes its threads setting).
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        // Index 14 is the position before the fifteenth and last turn, with side 0 to move, as the
        // Side() check below expects.
        analysis.Analyse(game.input.positions[14], game.input.patterns, game.input.format, threads);
        ASSERT_TRUE(PollUntil([&] {
            analysis.Poll();
            // The lines stay empty until the first result arrives, and front() on an empty vector
            // is undefined, so emptiness is tested first.
            return !analysis.Lines().empty() && analysis.Lines().front().depth >= 3;
        }));
        EXPECT_TRUE(analysis.Running());
        analysis.Stop();
        EXPECT_FALSE(analysis.Running());
        analysis.Poll();
        const auto& lines = analysis.Lines();
        ASSERT_EQ(lines.size(), 3u);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].multipv, static_cast<int>(i) + 1);
            // All three lines must come from the same depth, or the order of their scores would
            // compare unequal searches.
            EXPECT_EQ(lines[i].depth, lines.front().depth);
            ASSERT_FALSE(lines[i].pv.empty());
            if (i > 0) {
                EXPECT_LE(lines[i].score, lines[i - 1].score);
                EXPECT_FALSE(lines[i].pv.front() == lines[i - 1].pv.front());
            }
        }
        EXPECT_EQ(analysis.Side(), 0);
    }

    // A new position clears the lines; a mated one has none.
    const ReviewGame mated = Load("ends_in_mate.rpl");
    analysis.Analyse(mated.input.positions.back(), mated.input.patterns, mated.input.format);
    // Poll reports a change although no line was found, because the three lines of the earlier run
    // are gone. The worker also ends without a Stop.
    EXPECT_TRUE(analysis.Poll());
    EXPECT_TRUE(analysis.Lines().empty());
    EXPECT_FALSE(analysis.Running());
}

}  // namespace
}  // namespace stackmate
