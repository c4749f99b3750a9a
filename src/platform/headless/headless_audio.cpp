/*
 * Numbers clips by their index in a growing list and keeps accepted plays, stops and mixer levels
 * as plain data.
 */
#include "platform/headless/headless_audio.h"

#include "platform/log.h"

namespace stackmate::platform {

int HeadlessAudio::LoadClip(const SoundClip& clip) {
    clips_.push_back(clip);
    return static_cast<int>(clips_.size()) - 1;
}

// Counts even when nothing plays; CurrentClip still names the last clip.
void HeadlessAudio::Stop() {
    ++stops_;
    playing_ = false;
}

void HeadlessAudio::Play(int clip, float pitch) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) {
        LogWarning("no sound clip " + std::to_string(clip));
        return;
    }
    plays_.push_back({clip, pitch});
    current_ = clip;
    playing_ = true;
}

void HeadlessAudio::SetMixerLevel(const std::string& parameter, float decibels) {
    mixer_[parameter] = decibels;
}

float HeadlessAudio::GetMixerLevel(const std::string& parameter) const {
    // An unset parameter reads as 0 and is not added to the map.
    auto it = mixer_.find(parameter);
    return it == mixer_.end() ? 0.0f : it->second;
}

void HeadlessAudio::ClearRecords() {
    plays_.clear();
    stops_ = 0;
}

}  // namespace stackmate::platform
