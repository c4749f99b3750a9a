#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/puzzle_trainer.h"
#include "settings/language.h"

namespace stackmate {
namespace {

// Six puzzles around 1500: mates of one to three turns, a drop mate and a tactic.
const char* LIST =
    "a1 format 0 theme mate-in-1,drop-mate length 1 rating 1000\n"
    "b2 format 1 theme mate-in-2 length 2 rating 1450\n"
    "c3 format 2 theme mate-in-3,stacking length 3 rating 1520\n"
    "d4 format 0 theme winning-tactic length 1 rating 1600\n"
    "e5 format 0 theme mate-in-1 length 1 rating 1900\n"
    "f6 format 0 theme mate-in-2,sacrifice length 2 rating 1490\n";

int ThemeIndex(int message) {
    const auto& themes = TrainerThemes();
    for (size_t i = 0; i < themes.size(); ++i)
        if (themes[i].message == message) return static_cast<int>(i);
    return -1;
}

TEST(PuzzleTrainer, PicksTheNextPuzzleNearTheRatingWithinTheTheme) {
    PuzzleTrainer trainer;
    std::string error;
    ASSERT_TRUE(trainer.Load(LIST, std::nullopt, error)) << error;
    auto first = [](int) { return 0; };
    // A newcomer (1500): the nearest puzzle first; with a draw among the nearest, never one
    // far away when enough are near.
    EXPECT_EQ(trainer.Next(0, "", first)->name, "f6");
    EXPECT_EQ(trainer.Next(0, "f6", first)->name, "c3");  // not the puzzle just played
    std::set<std::string> drawn;
    for (int k = 0; k < PuzzleTrainer::NEAREST; ++k)
        drawn.insert(trainer.Next(0, "", [k](int n) { return k % n; })->name);
    EXPECT_EQ(drawn.size(), 6u);  // fewer puzzles than NEAREST: every one can come
    // The themes.
    EXPECT_EQ(trainer.Next(ThemeIndex(Language::TRAINER_THEME_ALL + 4), "", first)->name, "a1");
    EXPECT_EQ(trainer.Next(ThemeIndex(Language::TRAINER_THEME_ALL + 3), "", first)->name, "c3");
    // Mates in one: e5 (1900) is nearer to 1500 than a1 (1000).
    EXPECT_EQ(trainer.Next(ThemeIndex(Language::TRAINER_THEME_ALL + 1), "", first)->name, "e5");
    EXPECT_EQ(trainer.Next(ThemeIndex(Language::TRAINER_THEME_ALL + 8), "", first), nullptr);

    // A puzzle tried is not offered again while the theme has fresh ones.
    trainer.RecordTry(*trainer.Find("f6"), true);
    EXPECT_NE(trainer.Next(0, "", first)->name, "f6");
}

TEST(PuzzleTrainer, ATryMovesBothRatingsByOneGlicko2PeriodAndTheStreak) {
    PuzzleTrainer trainer;
    std::string error;
    ASSERT_TRUE(trainer.Load(LIST, "player 1500 200 0.06\n", error)) << error;
    const MinedPuzzleEntry& puzzle = *trainer.Find("b2");
    // The puzzle's first rating is the list's, held loosely.
    EXPECT_DOUBLE_EQ(trainer.RatingOf(puzzle).rating, 1450);
    EXPECT_DOUBLE_EQ(trainer.RatingOf(puzzle).deviation, PuzzleTrainer::NEW_PUZZLE_DEVIATION);

    const TrainerTry won = trainer.RecordTry(puzzle, true);
    const rating::Glicko2Rating expected = rating::Glicko2Update(
        {1500, 200, 0.06}, {{{1450, PuzzleTrainer::NEW_PUZZLE_DEVIATION, 0.06}, 1}},
        PuzzleTrainer::TAU);
    EXPECT_DOUBLE_EQ(won.after.rating, expected.rating);
    EXPECT_DOUBLE_EQ(won.after.deviation, expected.deviation);
    EXPECT_GT(won.after.rating, 1500);
    EXPECT_LT(won.puzzleAfter.rating, 1450);  // the puzzle lost its game
    EXPECT_DOUBLE_EQ(trainer.RatingOf(puzzle).rating, won.puzzleAfter.rating);
    EXPECT_EQ(won.streak, 1);

    trainer.RecordTry(*trainer.Find("c3"), true);
    const TrainerTry lost = trainer.RecordTry(*trainer.Find("d4"), false);
    EXPECT_LT(lost.after.rating, lost.before.rating);
    EXPECT_EQ(lost.streak, 0);
    EXPECT_EQ(lost.bestStreak, 2);
    EXPECT_EQ(trainer.Record().tries, 3);
    EXPECT_EQ(trainer.Record().solved, 2);

    // The record reads back as it was written.
    TrainerRecord back;
    ASSERT_TRUE(ParseTrainerRecord(FormatTrainerRecord(trainer.Record()), "r", back, error))
        << error;
    EXPECT_NEAR(back.player.rating, trainer.Record().player.rating, 0.01);
    EXPECT_EQ(back.bestStreak, 2);
    EXPECT_EQ(back.puzzles.size(), 3u);
    EXPECT_NEAR(back.puzzles.at("b2").rating, won.puzzleAfter.rating, 0.01);
}

TEST(PuzzleTrainer, TheDailyPuzzleIsTheSameForEveryoneOnADate) {
    PuzzleTrainer newcomer, regular;
    std::string error;
    ASSERT_TRUE(newcomer.Load(LIST, std::nullopt, error));
    ASSERT_TRUE(
        regular.Load(LIST, "player 2100 60 0.05\nstreak 4 9\npuzzle a1 900 80 0.06\n", error))
        << error;
    std::set<std::string> seen;
    for (const char* date :
         {"2027-01-03", "2027-01-04", "2027-01-05", "2027-02-28", "2028-12-31"}) {
        ASSERT_NE(newcomer.Daily(date), nullptr);
        EXPECT_EQ(newcomer.Daily(date)->name, regular.Daily(date)->name) << date;
        EXPECT_EQ(newcomer.Daily(date)->name, newcomer.Daily(date)->name) << date;
        seen.insert(newcomer.Daily(date)->name);
    }
    EXPECT_GE(seen.size(), 2u);  // another date, mostly another puzzle
    EXPECT_EQ(PuzzleTrainer::Today().size(), 10u);
}

TEST(PuzzleTrainer, ADamagedRecordIsToldAndNotTrusted) {
    PuzzleTrainer trainer;
    std::string error;
    EXPECT_FALSE(trainer.Load(LIST, "player 1500 200 0.06\nstreak x 2\n", error));
    EXPECT_NE(error.find(":2: "), std::string::npos) << error;
    // The puzzles stay; the player starts afresh.
    EXPECT_EQ(trainer.Puzzles().size(), 6u);
    EXPECT_DOUBLE_EQ(trainer.Record().player.rating, 1500);
    EXPECT_DOUBLE_EQ(trainer.Record().player.deviation, 350);
    for (const char* bad : {"player 1500 -1 0.06\n", "puzzle a1 1500 100\n", "rating 1500\n"})
        EXPECT_FALSE(trainer.Load(LIST, std::string(bad), error)) << bad;
    EXPECT_FALSE(trainer.Load("a1 format 3 theme x length 1 rating 1\n", std::nullopt, error));
}

}  // namespace
}  // namespace stackmate
