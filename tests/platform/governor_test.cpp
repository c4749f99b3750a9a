// The frame-rate governor over the manual clock: 10 frames a second at rest, 30 while a
// request is high and for one second after its last activity.
#include <gtest/gtest.h>

#include "platform/fps_manager.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

class GovernorTest : public test::HeadlessTest {
  protected:
    int Rate() { return engine.Device().TargetFrameRate(); }
    // Created anew for each test, after the base class has set up the engine whose clock drives
    // it.
    FPSManager& governor = FPSManager::Create();
};

TEST_F(GovernorTest, StartsLowWithoutVSyncAndFollowsAButtonsPointer) {
    EXPECT_EQ(Rate(), FPSManager::FPS_MIN);
    EXPECT_FALSE(engine.Device().VSync());
    // With no request registered, two seconds of running do not raise the rate.
    engine.Advance(2.0);
    EXPECT_EQ(governor.status, LOW);

    FPSButton button;
    button.Init("FPS_Button_0");
    EXPECT_EQ(governor.RequestCount(), 1u);
    button.OnPointerEnter();
    engine.Advance(5.0);  // held high however long the pointer stays
    EXPECT_EQ(Rate(), FPSManager::FPS_MAX);
    EXPECT_EQ(governor.status, HIGH);

    button.OnPointerExit();
    // The two steps straddle the one-second limit: 0.9 s after the exit the rate is still high, at
    // 1.1 s it has dropped.
    engine.Advance(0.9);
    EXPECT_EQ(Rate(), FPSManager::FPS_MAX) << "one more second after the pointer left";
    engine.Advance(0.2);
    EXPECT_EQ(Rate(), FPSManager::FPS_MIN);

    // Extending works without a pointer over the button and lasts the same second: high at 0.5 s,
    // low at 1.1 s.
    button.ExtendFpsDuration();
    engine.Advance(0.5);
    EXPECT_EQ(Rate(), FPSManager::FPS_MAX);
    engine.Advance(0.6);
    EXPECT_EQ(Rate(), FPSManager::FPS_MIN);
}

TEST_F(GovernorTest, AnyActiveRequestKeepsTheRateUpAndAGoneButtonUnregisters) {
    auto animation = std::make_shared<FPSController>("anim", this);
    governor.AddFpsRequest(animation);
    {
        FPSButton button;
        button.Init("FPS_Button_1");
        button.OnPointerEnter();
        animation->Hold(true);
        button.OnPointerExit();
        // Three seconds are well past the button's own extra second, so only the animation can be
        // holding the rate.
        engine.Advance(3.0);
        EXPECT_EQ(Rate(), FPSManager::FPS_MAX) << "the animation still asks";
        EXPECT_EQ(governor.RequestCount(), 2u);
    }
    // The button left the scope and took its request with it; the animation's remains.
    EXPECT_EQ(governor.RequestCount(), 1u);
    animation->Hold(false);
    engine.Advance(1.1);
    EXPECT_EQ(Rate(), FPSManager::FPS_MIN);
    governor.RemoveRequest(animation);
    EXPECT_EQ(governor.RequestCount(), 0u);
}

TEST_F(GovernorTest, APausedGameStillFallsBackToTheLowRate) {
    FPSButton button;
    button.Init("FPS_Button_2");
    button.ExtendFpsDuration();
    engine.time.timeScale = 0;  // the pause menu stops scaled time and the fixed steps
    engine.Advance(0.5);
    EXPECT_EQ(Rate(), FPSManager::FPS_MAX);
    // Now 1.5 s have passed in unscaled time. A governor counting scaled time would stay high for
    // as long as the pause lasts.
    engine.Advance(1.0);
    EXPECT_EQ(Rate(), FPSManager::FPS_MIN);
}

TEST_F(GovernorTest, ASecondGovernorStaysInert) {
    // Constructing another governor must not take over the shared instance from the fixture's.
    FPSManager second;
    EXPECT_EQ(FPSManager::instance, &governor);
}

}  // namespace
}  // namespace stackmate
