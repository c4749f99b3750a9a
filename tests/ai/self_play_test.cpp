/*
 * Plays whole computer games from the seeded shared random generator and checks that equal seeds
 * give equal move lists.
 */
#include <gtest/gtest.h>

#include "ai/ai_fixture.h"
#include "ai/self_play.h"
#include "platform/random.h"

namespace stackmate::test {
namespace {

const PieceSet SET = {1, 10, 2, 2, 1, 2, 2, 2, 2, 2, 5, 4, 1};

std::vector<std::array<int, 5>> Game(uint64_t seed, int level) {
    // Seeding comes before the game is built, so a second call with the same seed starts from the
    // same state.
    platform::Random::Shared().Seed(seed);
    SelfPlay game(TestPatterns(), SET);
    game.Play(60, level, level);
    std::vector<std::array<int, 5>> moves;
    for (const auto& p : game.plies)
        moves.push_back({p.piece->id, p.from.x, p.from.y, p.to.x, p.to.y});
    return moves;
}

TEST(SelfPlayTest, ASeededGameRepeatsMoveForMove) {
    for (const int level : {2, 3}) {
        const auto first = Game(11, level);
        EXPECT_GT(first.size(), 10u);
        EXPECT_EQ(first, Game(11, level));
    }
}

}  // namespace
}  // namespace stackmate::test
