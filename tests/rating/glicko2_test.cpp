#include <gtest/gtest.h>

#include "rating/glicko2.h"

namespace stackmate::rating {
namespace {

// Glickman's worked example: a player of 1500 (deviation 200, volatility 0.06) beats 1400
// (30) and loses to 1550 (100) and 1700 (300), with tau 0.5.
TEST(Glicko2, MatchesGlickmansWorkedExample) {
    const Glicko2Rating after = Glicko2Update(
        {1500, 200, 0.06}, {{{1400, 30, 0.06}, 1}, {{1550, 100, 0.06}, 0}, {{1700, 300, 0.06}, 0}});
    EXPECT_NEAR(after.rating, 1464.06, 0.01);
    EXPECT_NEAR(after.deviation, 151.52, 0.01);
    EXPECT_NEAR(after.volatility, 0.05999, 0.00001);
}

TEST(Glicko2, APeriodWithoutGamesOnlyWidensTheDeviation) {
    const Glicko2Rating after = Glicko2Update({1500, 200, 0.06}, {});
    EXPECT_DOUBLE_EQ(after.rating, 1500);
    EXPECT_NEAR(after.deviation, 200.27, 0.01);  // sqrt(200^2 + (0.06 * 173.7178)^2)
    EXPECT_DOUBLE_EQ(after.volatility, 0.06);
}

}  // namespace
}  // namespace stackmate::rating
