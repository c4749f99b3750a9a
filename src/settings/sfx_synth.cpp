#include "settings/sfx_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/random.h"

namespace stackmate {
namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

// Scales the clip so that its loudest sample has magnitude `peak`.
void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    for (float& s : samples)
        s = s / loudest * peak;
}

float Noise(platform::Random& random) {
    return random.Value() * 2 - 1;
}

}  // namespace

platform::SoundClip SynthesizeKnock() {
    struct Mode {
        double frequency, amplitude, decay;  // Hz, relative level, 1/s
    };
    // Resonances of a small hard-wood block: low body, a few brighter partials that die fast.
    static constexpr Mode MODES[] = {
        {210, 1.0, 38}, {395, 0.6, 55}, {620, 0.45, 75}, {880, 0.3, 110}};
    constexpr double DURATION = 0.12;
    constexpr double CLICK_LENGTH = 0.004;

    platform::Random random(0x6B6E6F636BULL);
    const int count = static_cast<int>(DURATION * SFX_SAMPLE_RATE);
    std::vector<float> samples(count);
    float lowPassed = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SFX_SAMPLE_RATE;
        double value = 0;
        for (const Mode& mode : MODES)
            value +=
                mode.amplitude * std::exp(-mode.decay * t) * std::sin(TWO_PI * mode.frequency * t);
        // The click: a burst of softened noise over the first few milliseconds.
        lowPassed += 0.5f * (Noise(random) - lowPassed);
        if (t < CLICK_LENGTH) value += 0.8 * lowPassed * (1 - t / CLICK_LENGTH);
        // A quick fade at the end so that the clip stops without a pop.
        const double tail = (DURATION - t) / 0.01;
        if (tail < 1) value *= tail;
        samples[i] = static_cast<float>(value);
    }
    Normalize(samples, 0.9f);
    return {"place_piece", SFX_SAMPLE_RATE, std::move(samples)};
}

platform::SoundClip SynthesizeSwish() {
    constexpr double DURATION = 0.25;
    platform::Random random(0x7377697368ULL);
    const int count = static_cast<int>(DURATION * SFX_SAMPLE_RATE);
    std::vector<float> samples(count);
    // A state-variable band-pass filter whose centre sweeps up and back down, as air does
    // past a moving hand.
    double low = 0, band = 0;
    for (int i = 0; i < count; ++i) {
        const double phase = static_cast<double>(i) / count;  // 0..1
        const double envelope = std::pow(std::sin(std::numbers::pi * phase), 2);
        const double centre = 700 + 1800 * std::sin(std::numbers::pi * phase);
        const double f = 2 * std::sin(std::numbers::pi * centre / SFX_SAMPLE_RATE);
        const double damping = 1.2;
        const double high = Noise(random) - low - damping * band;
        band += f * high;
        low += f * band;
        samples[i] = static_cast<float>(band * envelope);
    }
    Normalize(samples, 0.6f);
    return {"undo", SFX_SAMPLE_RATE, std::move(samples)};
}

}  // namespace stackmate
