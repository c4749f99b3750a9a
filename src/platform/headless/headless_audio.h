#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace stackmate::platform {

// An audio device that plays nothing and records what it was asked, for tests.
// A clip counts as playing from Play until Stop (there is no clock in here).
class HeadlessAudio : public AudioDevice {
  public:
    struct PlayRecord {
        int clip;
        float pitch;
    };

    int LoadClip(const SoundClip& clip) override;
    void Stop() override;
    void Play(int clip, float pitch) override;
    bool IsPlaying() const override { return playing_; }
    int CurrentClip() const override { return current_; }
    void SetMixerLevel(const std::string& parameter, float decibels) override;
    float GetMixerLevel(const std::string& parameter) const override;

    // Every accepted Play in order; Play of an unknown clip is ignored (and not recorded).
    const std::vector<PlayRecord>& Plays() const { return plays_; }
    int StopCount() const { return stops_; }
    const std::vector<SoundClip>& Clips() const { return clips_; }
    const std::map<std::string, float>& MixerLevels() const { return mixer_; }
    void ClearRecords();

  private:
    std::vector<SoundClip> clips_;
    std::vector<PlayRecord> plays_;
    std::map<std::string, float> mixer_;
    int stops_ = 0;
    int current_ = -1;
    bool playing_ = false;
};

}  // namespace stackmate::platform
