#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/sdl_handles.h"

namespace stackmate::platform::sdl {

// Sound through SDL2_mixer: one effects channel; a clip's float samples are converted to the
// mixer's format (and resampled for pitch) into a chunk. When no audio device can be opened the
// mixer is tried on SDL's dummy driver, and when that fails too nothing is heard but the device
// keeps its state, so the game runs on.
class SdlAudioDevice : public AudioDevice {
  public:
    // `dummyDriver` goes straight to the dummy driver (off-screen runs make no sound).
    explicit SdlAudioDevice(bool dummyDriver = false);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int LoadClip(const SoundClip& clip) override;
    void Stop() override;
    void Play(int clip, float pitch) override;
    bool IsPlaying() const override;
    int CurrentClip() const override { return current_; }
    void SetMixerLevel(const std::string& parameter, float decibels) override;
    float GetMixerLevel(const std::string& parameter) const override;

    bool IsOpen() const { return open_; }
    // Mix_Volume level of a gain in decibels: 0 dB is full (128), -80 dB and below silent,
    // 10^(dB/20) between; louder than 0 dB is full.
    static int VolumeForDecibels(float decibels);

  private:
    struct Chunk {
        std::vector<Uint8> bytes;
        ChunkHandle chunk;
    };
    bool Open(bool dummyDriver);
    bool MakeChunk(const SoundClip& clip, float pitch, Chunk& out) const;
    void ApplyVolume();

    bool subsystem_ = false;
    bool open_ = false;
    int frequency_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    std::vector<SoundClip> clips_;
    std::vector<Chunk> chunks_;  // one per clip, at pitch 1 (empty when the mixer is closed)
    Chunk pitched_;              // the clip now playing at another pitch
    int current_ = -1;
    std::map<std::string, float, std::less<>> levels_;
};

}  // namespace stackmate::platform::sdl
