#pragma once

#include <vector>

#include "platform/node.h"

namespace stackmate {

// The game's sound effects, indexed by value.
// A capture and a check each have their own sound in place of the landing's.
enum SFX : int { PLACE_PIECE = 0, UNDO = 1, CAPTURE_PIECE = 2, GIVE_CHECK = 3, SFX_COUNT = 4 };

// Plays the sound effects on the engine's one effects channel with a slight random pitch, and
// sets the effects level of the mixer.
//
// One object serves the whole process: the first one created becomes `instance`; a later one
// is inert. Create() makes the shared one under the persistent root of the current engine and
// loads the synthesized clips into its audio device.
class SoundManager : public platform::Node::Attachment {
  public:
    static SoundManager* instance;
    // The mixer parameter that sets the effects level.
    static constexpr const char* MIXER_PARAMETER = "sfxVolume";

    // Clip ids in the audio device, indexed by SFX value.
    std::vector<int> sfx;
    bool enableSFX = true;

    SoundManager();
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    static SoundManager& Create();

    // Loads the game's clips into the current engine's audio device (no-op without one).
    void LoadClips();
    // Plays an effect; ignored when effects are off or the id has no clip.
    void PlaySFX(int soundid);
    void EnableSFX(bool enabled) { enableSFX = enabled; }
    // Sets the mixer parameter "sfxVolume" to `volume` decibels.
    void SetSFXVolume(float volume);
};

}  // namespace stackmate
