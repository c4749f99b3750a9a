/*
 * Checks that SoundManager turns effect numbers into plays on the headless audio device, which
 * records clips, pitches, stops and mixer levels, and that the synthesised clips themselves are
 * usable. The manager tests share the engine's audio and one SoundManager made for each test. The
 * clip test needs no engine and looks only at the samples.
 */
#include "settings/sound_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "settings/sfx_synth.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

class SoundManagerTest : public test::HeadlessTest {
  protected:
    platform::HeadlessAudio& audio = engine.Audio();
    SoundManager& sound = SoundManager::Create();
};

TEST_F(SoundManagerTest, EffectsPlayOneAtATimeWithASlightPitch) {
    // The lookups in sfx below rely on one clip being there for each effect number.
    ASSERT_EQ(sound.sfx.size(), static_cast<size_t>(SFX_COUNT));
    sound.PlaySFX(PLACE_PIECE);
    sound.PlaySFX(UNDO);
    ASSERT_EQ(audio.Plays().size(), 2u);
    EXPECT_EQ(audio.Plays()[0].clip, sound.sfx[PLACE_PIECE]);
    EXPECT_EQ(audio.Plays()[1].clip, sound.sfx[UNDO]);
    // The second effect cut off the first (nothing was assigned before the first).
    EXPECT_EQ(audio.StopCount(), 1);
    for (const auto& play : audio.Plays()) {
        EXPECT_GE(play.pitch, 0.9f);
        EXPECT_LE(play.pitch, 1.1f);
    }
}

TEST_F(SoundManagerTest, NothingPlaysWhenSwitchedOffOrForAnUnknownEffect) {
    sound.EnableSFX(false);
    sound.PlaySFX(PLACE_PIECE);
    EXPECT_TRUE(audio.Plays().empty());

    sound.EnableSFX(true);
    // SFX_COUNT is one past the last clip and -1 is before the first, so these are the nearest
    // invalid numbers on both sides.
    sound.PlaySFX(SFX_COUNT);
    sound.PlaySFX(-1);
    EXPECT_TRUE(audio.Plays().empty());
    // An ignored request must not cut off a sound either.
    EXPECT_EQ(audio.StopCount(), 0);
}

TEST_F(SoundManagerTest, VolumeGoesToTheMixerUnchanged) {
    sound.SetSFXVolume(-20.0f);
    EXPECT_FLOAT_EQ(audio.GetMixerLevel("sfxVolume"), -20.0f);
    sound.SetSFXVolume(-3.5f);
    EXPECT_FLOAT_EQ(audio.GetMixerLevel("sfxVolume"), -3.5f);
}

TEST(SfxSynthTest, ClipsAreAudibleBoundedAndOfTheirLength) {
    struct Case {
        platform::SoundClip clip;
        double minSeconds, maxSeconds;
    };
    for (const Case& c :
         {Case{SynthesizeKnock(), 0.08, 0.2}, Case{SynthesizeSwish(), 0.2, 0.35},
          Case{SynthesizeCapture(), 0.1, 0.25}, Case{SynthesizeCheck(), 0.2, 0.5}}) {
        SCOPED_TRACE(c.clip.name);
        EXPECT_EQ(c.clip.sampleRate, 44100);
        // At 44100 samples a second, the lower bound of 0.08 s is 3528 samples.
        const double seconds = static_cast<double>(c.clip.samples.size()) / c.clip.sampleRate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        double energy = 0;
        for (float s : c.clip.samples) {
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::fabs(s), 1.0f);
            energy += static_cast<double>(s) * s;
        }
        // The root mean square measures loudness over the whole clip, so one loud sample in a
        // silent clip is not enough.
        EXPECT_GT(std::sqrt(energy / c.clip.samples.size()), 0.02);
        // It fades out instead of ending in a click.
        EXPECT_LT(std::fabs(c.clip.samples.back()), 0.05f);
    }
}

}  // namespace
}  // namespace stackmate
