/*
 * Plays one sound at a time through SDL_mixer. LoadClip converts each clip once at normal pitch,
 * and Play restarts the single channel with that chunk or with one converted on the spot for
 * another pitch. Mixer levels are summed into one channel volume. open_ guards the mixer calls, so
 * without a device the clip indices, current clip and levels are still kept.
 */
#include "platform/sdl/sdl_audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace stackmate::platform::sdl {
namespace {
constexpr int CHANNEL = 0;
constexpr float SILENT_DB = -80;
}  // namespace

SdlAudioDevice::SdlAudioDevice(bool dummyDriver) {
    if (!dummyDriver && Open(false)) return;
    if (!dummyDriver)
        LogWarning(std::string("no audio device (") + SDL_GetError() +
                   "); trying the dummy driver");
    if (!Open(true)) LogWarning(std::string("sound is off: ") + SDL_GetError());
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        // Order matters: playback stops before the chunks it reads are freed, and the chunks go
        // before the mixer closes.
        Mix_HaltChannel(-1);
        chunks_.clear();
        pitched_ = {};
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open(bool dummyDriver) {
    if (dummyDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoes the init so that a second attempt with the dummy driver starts the subsystem
        // afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    subsystem_ = true;
    open_ = true;
    Mix_AllocateChannels(1);
    // The device may have opened with other values than requested; MakeChunk converts to what is
    // reported here.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    ApplyVolume();
    return true;
}

bool SdlAudioDevice::MakeChunk(const SoundClip& clip, float pitch, Chunk& out) const {
    if (!open_ || clip.samples.empty() || clip.sampleRate <= 0) return false;
    // Resample to the mixer's rate; a higher pitch plays the samples faster (and shorter).
    const double step = static_cast<double>(clip.sampleRate) * pitch / frequency_;
    const size_t n = clip.samples.size();
    const auto length = static_cast<size_t>(std::ceil(n / step));
    std::vector<float> mono(length);
    for (size_t i = 0; i < length; ++i) {
        const double pos = i * step;
        const auto k = static_cast<size_t>(pos);
        const float t = static_cast<float>(pos - k);
        // Interpolates linearly between neighbours, so position 1.5 is the mean of samples 1 and
        // 2. The index limit repeats the last sample at the end.
        const float a = clip.samples[std::min(k, n - 1)], b = clip.samples[std::min(k + 1, n - 1)];
        mono[i] = std::clamp(a + (b - a) * t, -1.0f, 1.0f);
    }
    SDL_AudioCVT cvt;
    // Both rates are the same because the loop above has resampled already; this changes format
    // and channel count.
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, frequency_, format_, static_cast<Uint8>(channels_),
                          frequency_) < 0)
        return false;
    cvt.len = static_cast<int>(length * sizeof(float));
    // SDL converts in place, so the buffer needs len_mult times the input size; it is trimmed to
    // the result afterwards.
    out.bytes.assign(static_cast<size_t>(cvt.len) * cvt.len_mult, 0);
    std::memcpy(out.bytes.data(), mono.data(), static_cast<size_t>(cvt.len));
    cvt.buf = out.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    out.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into out.bytes without copying, so the bytes must live as long as the chunk
    // and not be reallocated.
    out.chunk.reset(Mix_QuickLoad_RAW(out.bytes.data(), static_cast<Uint32>(out.bytes.size())));
    return out.chunk != nullptr;
}

int SdlAudioDevice::LoadClip(const SoundClip& clip) {
    clips_.push_back(clip);
    Chunk chunk;
    if (open_ && !MakeChunk(clip, 1.0f, chunk))
        LogWarning("sound clip \"" + clip.name + "\" cannot be converted");
    // A failed conversion still takes a slot, keeping chunks_ aligned with clips_; Play then finds
    // a null chunk and stays silent.
    chunks_.push_back(std::move(chunk));
    return static_cast<int>(clips_.size()) - 1;
}

void SdlAudioDevice::Stop() {
    if (open_) Mix_HaltChannel(CHANNEL);
}

void SdlAudioDevice::Play(int clip, float pitch) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    current_ = clip;
    if (!open_) return;
    // Halts first because the channel may still be reading pitched_, which is replaced below.
    Mix_HaltChannel(CHANNEL);
    pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 10.0f) : 1.0f;
    Mix_Chunk* chunk = chunks_[clip].chunk.get();
    if (std::abs(pitch - 1.0f) > 1e-3f) {
        pitched_ = {};
        chunk = MakeChunk(clips_[clip], pitch, pitched_) ? pitched_.chunk.get() : nullptr;
    }
    if (chunk) Mix_PlayChannel(CHANNEL, chunk, 0);
}

bool SdlAudioDevice::IsPlaying() const {
    return open_ && Mix_Playing(CHANNEL) != 0;
}

int SdlAudioDevice::VolumeForDecibels(float decibels) {
    if (std::isnan(decibels) || decibels <= SILENT_DB) return 0;
    if (decibels >= 0) return MIX_MAX_VOLUME;
    // -6 dB gives 128 * 0.501 = 64.2, so 64; -20 dB gives 12.8, so 13.
    return std::clamp(
        static_cast<int>(std::lround(MIX_MAX_VOLUME * std::pow(10.0f, decibels / 20))), 0,
        MIX_MAX_VOLUME);
}

void SdlAudioDevice::SetMixerLevel(const std::string& parameter, float decibels) {
    levels_[parameter] = decibels;
    ApplyVolume();
}

float SdlAudioDevice::GetMixerLevel(const std::string& parameter) const {
    auto it = levels_.find(parameter);
    return it == levels_.end() ? 0.0f : it->second;
}

// The exposed parameters act in series on the effects channel: their gains add up in decibels.
void SdlAudioDevice::ApplyVolume() {
    if (!open_) return;
    float total = 0;
    for (const auto& [name, level] : levels_)
        total += level;
    Mix_Volume(-1, VolumeForDecibels(total));
}

}  // namespace stackmate::platform::sdl
