// What the players of an online game see and may do, through the real stackmate-server.
#include "online_game_fixture.h"

namespace stackmate::test {
namespace {

class OnlineGame : public OnlineWindowGame {};

TEST_F(OnlineGame, ALocalTurnIsSentTheMomentItIsMade) {
    ASSERT_TRUE(Pair("at-once"));
    if (local == 1) OpponentPlays(Own(0, 1, 0), Own(0, 2, 0));
    const size_t count = sent.size();
    const Vec2i from = Own(local, 1, 7), to = Own(local, 2, 7);
    Touch(from);
    Touch(to);
    // No frame has run since the touch: nothing waits for a timer.
    ASSERT_EQ(sent.size(), count + 1);
    EXPECT_EQ(opponent->Receive(), "1 " + Payload(from, to));
}

}  // namespace
}  // namespace stackmate::test
