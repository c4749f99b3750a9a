// Glicko-2 against the worked example of its published description, and the server's rating
// of one game on top of it.
#include <gtest/gtest.h>

#include "server/glicko2.h"
#include "server/ratings.h"

namespace stackmate::server {
namespace {

TEST(Glicko2, MatchesThePublishedExample) {
    // Glickman, "Example of the Glicko-2 system": tau 0.5, one period of three games.
    const Glicko2Rating player{1500, 200, 0.06};
    const Glicko2Rating after = Glicko2Update(
        player, {{{1400, 30, 0.06}, 1}, {{1550, 100, 0.06}, 0}, {{1700, 300, 0.06}, 0}}, 0.5);
    EXPECT_NEAR(after.rating, 1464.06, 0.01);
    EXPECT_NEAR(after.deviation, 151.52, 0.01);
    EXPECT_NEAR(after.volatility, 0.05999, 0.00001);
}

TEST(Glicko2, APeriodWithoutGamesWidensOnlyTheDeviation) {
    const Glicko2Rating player{1600, 60, 0.06};
    const Glicko2Rating idle = Glicko2Update(player, {}, 0.5);
    EXPECT_EQ(idle.rating, 1600);
    EXPECT_GT(idle.deviation, 60);
    // A year away widens it far, never past the cap.
    EXPECT_EQ(Glicko2Inactive(player, 1e6, 350).deviation, 350);
    // sqrt((60 / 173.7178)^2 + 365 * 0.06^2) * 173.7178
    EXPECT_NEAR(Glicko2Inactive(player, 365, 350).deviation, 207.97, 0.01);
}

TEST(Ratings, OneGameMovesBothPlayersOppositeWays) {
    const int64_t now = 1'700'000'000'000;
    const std::array<PlayerRating, 2> before = {PlayerRating{}, PlayerRating{}};
    const auto won = RateGame(before, 0, now);
    EXPECT_GT(won[0].rating, 1500);
    EXPECT_LT(won[1].rating, 1500);
    EXPECT_NEAR(won[0].rating - 1500, 1500 - won[1].rating, 1e-9);
    EXPECT_LT(won[0].deviation, 350);
    EXPECT_EQ(won[0].wins, 1);
    EXPECT_EQ(won[1].losses, 1);
    EXPECT_EQ(won[0].ratedAt, now);
    // A draw between equals moves nobody but counts for both.
    const auto drawn = RateGame(before, -1, now);
    EXPECT_NEAR(drawn[0].rating, 1500, 1e-9);
    EXPECT_EQ(drawn[0].draws, 1);
    EXPECT_EQ(drawn[1].draws, 1);
    EXPECT_TRUE(IsProvisional(drawn[0]));
}

TEST(Ratings, DeviationWidensWithDaysWithoutARatedGame) {
    PlayerRating settled;
    settled.deviation = 60;
    settled.ratedAt = 1'000;
    EXPECT_EQ(CurrentRating(settled, 1'000).deviation, 60);
    const double month = CurrentRating(settled, 1'000 + 30 * RATING_PERIOD_MS).deviation;
    const double year = CurrentRating(settled, 1'000 + 365 * RATING_PERIOD_MS).deviation;
    EXPECT_GT(month, 60);
    EXPECT_GT(year, month);
    EXPECT_LE(year, INITIAL_DEVIATION);
}

}  // namespace
}  // namespace stackmate::server
