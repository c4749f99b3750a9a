/*
 * Synthesizes the four effects once, loads them into the engine's audio device and plays them by
 * SFX value. Create must have run with a device present before a sound can be heard, since
 * LoadClips fills the table that PlaySFX looks ids up in. The device is fetched anew for each call
 * and not stored.
 */
#include "settings/sound_manager.h"

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/shared_instance.h"
#include "settings/sfx_synth.h"

namespace stackmate {
namespace {

// Null without a current engine or when that engine has no audio device; callers test for it.
platform::AudioDevice* CurrentAudio() {
    if (!platform::Engine::HasCurrent()) return nullptr;
    return platform::Engine::Get().audio.get();
}

}  // namespace

SoundManager* SoundManager::instance = nullptr;

SoundManager::SoundManager() {
    ClaimInstance(this);
}

SoundManager::~SoundManager() {
    ReleaseInstance(this);
}

SoundManager& SoundManager::Create() {
    // A repeated call returns the existing object without loading the clips again.
    if (instance) return *instance;
    SoundManager& shared = CreateSharedInstance<SoundManager>("SoundManager");
    shared.LoadClips();
    return shared;
}

void SoundManager::LoadClips() {
    platform::AudioDevice* audio = CurrentAudio();
    // Without a device `sfx` is left as it was; if still empty, PlaySFX's range test rejects every
    // id.
    if (!audio) return;
    sfx.assign(SFX_COUNT, -1);
    sfx[PLACE_PIECE] = audio->LoadClip(SynthesizeKnock());
    sfx[UNDO] = audio->LoadClip(SynthesizeSwish());
    sfx[CAPTURE_PIECE] = audio->LoadClip(SynthesizeCapture());
    sfx[GIVE_CHECK] = audio->LoadClip(SynthesizeCheck());
}

void SoundManager::PlaySFX(int soundid) {
    if (soundid < 0 || soundid >= static_cast<int>(sfx.size()) || !enableSFX) return;
    platform::AudioDevice* audio = CurrentAudio();
    if (!audio) return;
    // One channel: a new effect cuts off the one still sounding.
    if (audio->CurrentClip() != -1) audio->Stop();
    audio->Play(sfx[soundid], platform::Random::Shared().Range(0.9f, 1.1f));
}

void SoundManager::SetSFXVolume(float volume) {
    if (platform::AudioDevice* audio = CurrentAudio())
        audio->SetMixerLevel(MIXER_PARAMETER, volume);
}

}  // namespace stackmate
