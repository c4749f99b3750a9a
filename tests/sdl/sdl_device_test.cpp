/*
 * Exercises the parts that meet the system: a window reopened from its preference file, the
 * external program that opens web addresses, and the audio device with its mixer volume. The
 * window test hands state from one engine to the next through that file, so sizes must be flushed
 * before the next opening. The address and decibel rules are tables, while the process test starts
 * a small script and compares what it received. Where SDL offers no window or audio device, the
 * test reports that instead of checking further.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/url_opener.h"
#include "sdl_fixture.h"

namespace stackmate::platform::sdl::test {
namespace {

// A real window (on SDL's dummy video driver) is reopened at the size and place it was left at,
// unless a size was asked for or the stored one is not a sensible window.
TEST(WindowPlaceTest, TheWindowReopensAsItWasLeft) {
    stackmate::test::TempDir temp;
    // The drivers are set for this test only, also when an assertion leaves it early.
    struct DummyDrivers {
        // Remembers whether the variable was unset, so a driver chosen outside is kept and the
        // destructor removes just what was added here.
        bool ownVideo = getenv("SDL_VIDEODRIVER") == nullptr;
        bool ownAudio = getenv("SDL_AUDIODRIVER") == nullptr;
        DummyDrivers() {
            if (ownVideo) setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (ownAudio) setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        ~DummyDrivers() {
            if (ownVideo) unsetenv("SDL_VIDEODRIVER");
            if (ownAudio) unsetenv("SDL_AUDIODRIVER");
        }
    } drivers;
    SdlEngineOptions options;
    options.preferenceFile = temp.Path() / "prefs";
    options.dataRoot = temp.Path() / "data";
    options.width = 300;
    options.height = 400;
    options.rememberWindow = true;
    // Captures the options by reference, so later changes to rememberWindow apply to the next
    // opening. The size is copied out because the engine may be gone when it is compared.
    const auto open = [&options](int& width, int& height) {
        std::string error;
        std::unique_ptr<SdlEngine> engine = SdlEngine::Create(options, error);
        if (!engine || engine->Window() == nullptr) return std::unique_ptr<SdlEngine>();
        SDL_GetWindowSize(engine->Window(), &width, &height);
        return engine;
    };
    int width = 0, height = 0;
    {
        std::unique_ptr<SdlEngine> engine = open(width, height);
        if (!engine) {
            STACKMATE_SDL_UNAVAILABLE(SDL_GetError());
        }
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 400);
        SDL_SetWindowSize(engine->Window(), 640, 480);
        // The event is pushed by hand and PollEvents handles it, which stores the new size in the
        // preferences.
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&resized);
        engine->PollEvents();
        EXPECT_EQ(engine->preferences->GetInt(kWindowWidthKey), 640);
        EXPECT_EQ(engine->preferences->GetInt(kWindowHeightKey), 480);
        // Puts 640 x 480 into the file, where the next engine reads it.
        ASSERT_TRUE(engine->preferences->Flush());
    }
    // The returned engine is a temporary, destroyed at the end of this statement, so one window is
    // closed before the next opens.
    ASSERT_TRUE(open(width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    options.rememberWindow = false;  // --size given
    ASSERT_TRUE(open(width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 400);

    {
        PreferenceStore store(options.preferenceFile);
        // Just the width is broken, yet both sizes are expected to fall back to 300 x 400: the
        // stored pair counts as a whole.
        store.SetInt(kWindowWidthKey, 3);  // a broken value is not a window
        ASSERT_TRUE(store.Flush());
    }
    options.rememberWindow = true;
    ASSERT_TRUE(open(width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 400);
}

TEST(UrlOpenerTest, OnlyWebAddressesAreOpened) {
    LogCapture log;
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.org/rules?lang=EN", true},
        {"HTTP://example.org", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWebUrl(c.url), c.web) << c.url;
        if (!c.web) {
            // /bin/true would succeed with whatever it is given, so a false result has to come
            // from the address check.
            EXPECT_FALSE(OpenUrlWith("/bin/true", c.url)) << c.url;
        }
    }
    // The address is valid in these two calls; the opener is what cannot be found, once as a path
    // and once as a bare name.
    EXPECT_FALSE(OpenUrlWith("/nonexistent/opener", "https://example.org"));
    EXPECT_FALSE(OpenUrlWith("no-such-opener-anywhere", "https://example.org"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "only http and https"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no-such-opener-anywhere not found"));
}

TEST(UrlOpenerTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
    stackmate::test::TempDir temp;
    const auto script = temp / "opener";
    const auto out = temp / "args";
    {
        std::ofstream s(script);
        // Writes the argument count and the first argument to a .tmp file, then renames it, so the
        // awaited file appears with its text complete.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp' && mv '"
          << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    chmod(script.c_str(), 0755);
    // Full of characters a shell would act on, but without a blank, which would have the address
    // refused before the opener started.
    const std::string url = "https://example.org/?q=a;touch${IFS}pwned&b=$(id)`id`";
    ASSERT_TRUE(OpenUrlWith(script.string(), url));

    // The opener runs detached; wait for it to write what it got.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the wait of about five seconds ran out, nothing is read and the comparison fails on an
    // empty text.
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(temp / "pwned"));
}

TEST(SdlAudioTest, DecibelsMapToMixerVolume) {
    // Volume is 128 * 10^(db / 20), rounded: -20 dB gives 12.8, so 13. Gains above 0 dB stay at
    // 128, and NAN is silent.
    const struct {
        float db;
        int volume;
    } cases[] = {{0, 128},    {6, 128}, {-6.0206f, 64}, {-20, 13},
                 {-79.9f, 0}, {-80, 0}, {-200, 0},      {NAN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SdlAudioDevice::VolumeForDecibels(c.db), c.volume) << c.db;
}

TEST(SdlAudioTest, ClipsPlayOnTheDummyDriverAndTheStateIsKept) {
    SdlAudioDevice audio(true);
    if (!audio.IsOpen()) STACKMATE_SDL_UNAVAILABLE(SDL_GetError());
    SoundClip clip{"tone", 22050, std::vector<float>(22050)};
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = 0.3f * std::sin(i * 0.05f);
    const int id = audio.LoadClip(clip);
    // Loading a clip does not select it; -1 stands until one is played.
    EXPECT_EQ(audio.CurrentClip(), -1);

    audio.Play(id + 5, 1.0f);  // no such clip: nothing changes
    EXPECT_EQ(audio.CurrentClip(), -1);
    EXPECT_FALSE(audio.IsPlaying());

    audio.Play(id, 1.2f);
    EXPECT_EQ(audio.CurrentClip(), id);
    EXPECT_TRUE(audio.IsPlaying());
    audio.Stop();
    EXPECT_FALSE(audio.IsPlaying());
    // Stopping keeps the last clip as the current one, so the two states are separate.
    EXPECT_EQ(audio.CurrentClip(), id);

    audio.SetMixerLevel("sfxVolume", -12.5f);
    EXPECT_FLOAT_EQ(audio.GetMixerLevel("sfxVolume"), -12.5f);
    // A volume of -1 makes Mix_Volume report channel 0 without changing it; -12.5 dB comes to 30.
    EXPECT_EQ(Mix_Volume(0, -1), SdlAudioDevice::VolumeForDecibels(-12.5f));
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
