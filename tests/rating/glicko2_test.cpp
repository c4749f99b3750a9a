// Glicko-2 against the worked example of its published description.
#include <gtest/gtest.h>

#include "rating/glicko2.h"

namespace stackmate::rating {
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

}  // namespace
}  // namespace stackmate::rating
