#pragma once

#include "platform/audio.h"

namespace stackmate {

// The game's sound effects, synthesized at start-up (44100 Hz mono, samples in [-1, 1]).
// The same clip comes out every time: the noise is drawn from a fixed seed.
constexpr int SFX_SAMPLE_RATE = 44100;

// A short wooden knock (~120 ms): damped resonant modes with a noisy click attack.
platform::SoundClip SynthesizeKnock();
// A soft swish (~250 ms): band-filtered noise under a rising and falling envelope.
platform::SoundClip SynthesizeSwish();
// A capture (~180 ms): the knock of a piece struck away, then the lower thud of the taker
// landing in its place.
platform::SoundClip SynthesizeCapture();
// A check (~350 ms): two bright bell strokes, the second a fifth above the first.
platform::SoundClip SynthesizeCheck();

}  // namespace stackmate
