// The server's rating of one game on Glicko-2 (rating/glicko2.h), and the deviation widening
// with the days without one.
#include <gtest/gtest.h>

#include "server/ratings.h"

namespace stackmate::server {
namespace {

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
