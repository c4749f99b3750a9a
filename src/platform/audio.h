#pragma once

#include <string>
#include <vector>

namespace stackmate::platform {

// A sound clip: mono samples in [-1, 1] at `sampleRate`.
struct SoundClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
};

// One effects channel with pitch, and a mixer with one exposed volume in decibels.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Makes a clip playable; returns its id.
    virtual int LoadClip(const SoundClip& clip) = 0;
    virtual void Stop() = 0;
    virtual void Play(int clip, float pitch) = 0;
    virtual bool IsPlaying() const = 0;
    virtual int CurrentClip() const = 0;  // -1 when no clip is assigned
    // The mixer parameter (e.g. "sfxVolume") in decibels: 0 is full level, -80 silence.
    virtual void SetMixerLevel(const std::string& parameter, float decibels) = 0;
    virtual float GetMixerLevel(const std::string& parameter) const = 0;
};

}  // namespace stackmate::platform
