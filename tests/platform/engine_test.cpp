/*
 * Drives a headless engine by hand through Step and Advance and checks what happens within one
 * frame and how scaled time, fixed steps and timers add up over many. Callbacks registered with
 * the engine count their calls or append to a list, which the tests compare once the call returns.
 * Other tests cover the stack of current engines and the headless device and audio, which are used
 * through the engine's interfaces and then read back through their concrete types.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "support/headless_test.h"

namespace stackmate::platform {
namespace {

class EngineTest : public test::HeadlessTest {};

TEST_F(EngineTest, AdvanceRunsWholeFramesAndTheFixedStepsOfScaledTime) {
    int fixedSteps = 0;
    engine.frames.OnFixedUpdate(this, [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++fixedSteps;
    });
    // One second makes 60 frames at the default frame length and 1.0 / 0.02 = 50 fixed steps, so
    // the two rates are independent.
    engine.Advance(1.0);
    EXPECT_EQ(fixedSteps, 50);
    EXPECT_EQ(engine.time.frameCount, 60);
    EXPECT_DOUBLE_EQ(engine.time.time, 1.0);

    engine.time.timeScale = 0.5f;
    // At half speed one real second adds 0.5 s of scaled time, hence 25 more fixed steps, while
    // unscaledTime still gains the full second.
    engine.Advance(1.0);
    EXPECT_EQ(fixedSteps, 75);
    EXPECT_DOUBLE_EQ(engine.time.time, 1.5);
    EXPECT_DOUBLE_EQ(engine.time.unscaledTime, 2.0);

    // The last frame is shortened so that the total is exact.
    const int64_t frames = engine.time.frameCount;
    // Frames of 0.02, 0.02 and 0.01 s.
    engine.Advance(0.05, 0.02);
    EXPECT_EQ(engine.time.frameCount - frames, 3);
    EXPECT_NEAR(engine.time.unscaledDeltaTime, 0.01f, 1e-6);
    EXPECT_DOUBLE_EQ(engine.time.unscaledTime, 2.05);

    engine.time.timeScale = 0;
    engine.Advance(1.0);
    EXPECT_EQ(fixedSteps, 76);  // one more from the 0.05 s at half speed, none while paused
}

TEST_F(EngineTest, TimersRunOnScaledTimeAndFireAtTheirDueFrame) {
    int fired = 0;
    engine.Advance(0.3);
    // Due at scaled time 1.3: the next Advance stops at 1.29, and the last 0.01 s reaches it.
    engine.timers.Schedule(this, "DelayedMove", 1.0, [&] { ++fired; });
    engine.Advance(0.99);
    EXPECT_EQ(fired, 0);
    engine.Advance(0.01);
    EXPECT_EQ(fired, 1);

    engine.time.timeScale = 0.5f;
    // At half speed the 1.0 s delay takes 2.0 real seconds; after 1.9 only 0.95 scaled seconds
    // have passed.
    engine.timers.Schedule(this, "DelayedMove", 1.0, [&] { ++fired; });
    engine.Advance(1.9);
    EXPECT_EQ(fired, 1);
    engine.Advance(0.1);
    EXPECT_EQ(fired, 2);
}

TEST_F(EngineTest, OneFrameRunsFixedStepsTimersUpdatesRoutinesThenTheSceneLoad) {
    std::vector<std::string> order;
    engine.scenes.Register(0, [&](Scene&) { order.push_back("scene"); });
    engine.frames.OnFixedUpdate(this, [&](float) { order.push_back("fixed"); });
    engine.frames.OnUpdate(this, [&](float) { order.push_back("update"); });
    engine.frames.StartRoutine(this, [&](float) {
        order.push_back("routine");
        return false;
    });
    // The timer only requests the load. The scene's builder runs after the update and the routine,
    // so callbacks later in the frame still see the old scene.
    engine.timers.Schedule(this, "t", 0.0, [&] {
        order.push_back("timer");
        engine.scenes.LoadScene(0);
    });
    // Exactly one fixed step long, so "fixed" appears once.
    engine.Step(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "timer", "update", "routine", "scene"}));
}

TEST_F(EngineTest, EnginesStackSoThatATestCanMakeItsOwn) {
    EXPECT_EQ(&Engine::Get(), &engine);
    {
        HeadlessEngine inner;
        inner.MakeCurrent();
        EXPECT_EQ(&Engine::Get(), &inner);
        {
            HeadlessEngine innermost;
            innermost.MakeCurrent();
            engine.MakeCurrent();  // back on top; the others stay below it
            EXPECT_EQ(&Engine::Get(), &engine);
        }
        // The destroyed innermost was below the top, so removing it leaves engine current; inner
        // goes the same way at the next brace.
        EXPECT_EQ(&Engine::Get(), &engine);
    }
    EXPECT_TRUE(Engine::HasCurrent());
    EXPECT_EQ(&Engine::Get(), &engine);
    EXPECT_NE(Engine::Get().CreateWebSocketClient(), nullptr);

    // The fixture keeps the engine's files in its temporary folder.
    Engine::Get().preferences->SetInt("Key", 1);
    ASSERT_TRUE(Engine::Get().preferences->Flush());
    EXPECT_TRUE(std::filesystem::exists(PreferenceFile()));
    ASSERT_TRUE(Engine::Get().data->Write("Save/save_0.rpl", "x"));
    EXPECT_TRUE(std::filesystem::exists(DataRoot() / "Save/save_0.rpl"));
}

TEST_F(EngineTest, HeadlessDeviceAndAudioRecordWhatTheGameAsks) {
    HeadlessDevice& device = engine.Device();
    EXPECT_EQ(device.ScreenSize(), (Vec2{540, 960}));
    device.PressBack();
    bool backSeen = false;
    // Assigned afresh in each update, so the second Step shows that a back press lasts for one
    // frame only.
    engine.frames.OnUpdate(this, [&](float) { backSeen = engine.device->BackPressed(); });
    engine.Step();
    EXPECT_TRUE(backSeen);
    engine.Step();
    EXPECT_FALSE(backSeen);

    EXPECT_TRUE(engine.device->OpenUrl("https://example.org/rules"));
    EXPECT_FALSE(engine.device->OpenUrl("file:///etc/passwd"));
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.org/rules"});

    HeadlessAudio& audio = engine.Audio();
    const int clip = engine.audio->LoadClip({"knock", 44100, {0.5f, -0.5f}});
    engine.audio->Play(clip, 1.05f);
    LogCapture log;
    engine.audio->Play(clip + 1, 1.0f);  // unknown: ignored
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    engine.audio->Stop();
    engine.audio->SetMixerLevel("sfxVolume", -12.5f);
    // One entry, because the unknown clip was not recorded, and Stop does not clear the history.
    // ASSERT guards the indexing below.
    ASSERT_EQ(audio.Plays().size(), 1u);
    EXPECT_EQ(audio.Plays()[0].clip, clip);
    EXPECT_FLOAT_EQ(audio.Plays()[0].pitch, 1.05f);
    EXPECT_EQ(audio.StopCount(), 1);
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_FLOAT_EQ(engine.audio->GetMixerLevel("sfxVolume"), -12.5f);
}

}  // namespace
}  // namespace stackmate::platform
