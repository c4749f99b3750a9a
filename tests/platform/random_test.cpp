/*
 * Checks the bounds of the random ranges and that equal seeds give equal sequences, also after
 * reseeding.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

namespace stackmate::platform {
namespace {

TEST(RandomTest, RangesAndDegenerateRanges) {
    Random random(42);
    EXPECT_EQ(random.Range(5, 5), 5);
    // With the bounds reversed the lower argument comes back, as for an empty range.
    EXPECT_EQ(random.Range(3, 1), 3);
    bool seen[3] = {};
    for (int i = 0; i < 1000; ++i) {
        const int n = random.Range(-1, 2);
        ASSERT_GE(n, -1);
        ASSERT_LT(n, 2);
        // Shifts -1, 0 and 1 to the slots 0, 1 and 2; the upper bound 2 is excluded for ints.
        seen[n + 1] = true;
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = random.Range(0.9f, 1.1f);
        ASSERT_GE(r, 0.9f);
        ASSERT_LE(r, 1.1f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Value(), b.Value());
}

}  // namespace
}  // namespace stackmate::platform
