#include "settings/sfx_synth.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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

// A damped resonance: a sine of `frequency` Hz and `amplitude` dying at `decay` per second.
struct Mode {
    double frequency, amplitude, decay;
};

// The modes sounding `t` seconds after their stroke (nothing before it).
double Strike(const Mode* modes, size_t count, double t) {
    if (t < 0) return 0;
    double value = 0;
    for (size_t i = 0; i < count; ++i)
        value += modes[i].amplitude * std::exp(-modes[i].decay * t) *
                 std::sin(TWO_PI * modes[i].frequency * t);
    return value;
}

// A quick fade over the last 10 ms of a clip of `duration` seconds, so that it stops without
// a pop.
double Fade(double t, double duration) {
    const double tail = (duration - t) / 0.01;
    return tail < 1 ? std::max(0.0, tail) : 1.0;
}

}  // namespace

platform::SoundClip SynthesizeKnock() {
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
        double value = Strike(MODES, std::size(MODES), t);
        // The click: a burst of softened noise over the first few milliseconds.
        lowPassed += 0.5f * (Noise(random) - lowPassed);
        if (t < CLICK_LENGTH) value += 0.8 * lowPassed * (1 - t / CLICK_LENGTH);
        samples[i] = static_cast<float>(value * Fade(t, DURATION));
    }
    Normalize(samples, 0.9f);
    return {"place_piece", SFX_SAMPLE_RATE, std::move(samples)};
}

platform::SoundClip SynthesizeCapture() {
    // A bright, hard clack (the piece struck), then the body of the taker landing.
    static constexpr Mode STRUCK[] = {
        {520, 1.0, 60}, {910, 0.7, 90}, {1450, 0.5, 140}, {2300, 0.3, 200}};
    static constexpr Mode LANDING[] = {{180, 1.0, 34}, {340, 0.55, 50}, {560, 0.3, 80}};
    constexpr double DURATION = 0.18;
    constexpr double LANDING_AT = 0.055;
    constexpr double CLICK_LENGTH = 0.003;

    platform::Random random(0x63617074ULL);
    const int count = static_cast<int>(DURATION * SFX_SAMPLE_RATE);
    std::vector<float> samples(count);
    float lowPassed = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SFX_SAMPLE_RATE;
        double value = 0.8 * Strike(STRUCK, std::size(STRUCK), t) +
                       Strike(LANDING, std::size(LANDING), t - LANDING_AT);
        lowPassed += 0.6f * (Noise(random) - lowPassed);
        if (t < CLICK_LENGTH) value += lowPassed * (1 - t / CLICK_LENGTH);
        samples[i] = static_cast<float>(value * Fade(t, DURATION));
    }
    Normalize(samples, 0.9f);
    return {"capture", SFX_SAMPLE_RATE, std::move(samples)};
}

platform::SoundClip SynthesizeCheck() {
    // Bell partials (inharmonic, as a small bell's are) struck twice.
    constexpr double FIRST = 880, SECOND = 1320;
    const Mode first[] = {{FIRST, 1.0, 9}, {FIRST * 2.76, 0.35, 18}, {FIRST * 5.4, 0.12, 30}};
    const Mode second[] = {{SECOND, 1.0, 9}, {SECOND * 2.76, 0.35, 18}, {SECOND * 5.4, 0.12, 30}};
    constexpr double DURATION = 0.35;
    constexpr double SECOND_AT = 0.12;

    const int count = static_cast<int>(DURATION * SFX_SAMPLE_RATE);
    std::vector<float> samples(count);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SFX_SAMPLE_RATE;
        // Each stroke rises over 2 ms instead of starting with a click.
        const double rise1 = std::min(1.0, t / 0.002);
        const double rise2 = std::clamp((t - SECOND_AT) / 0.002, 0.0, 1.0);
        const double value = 0.8 * rise1 * Strike(first, std::size(first), t) +
                             rise2 * Strike(second, std::size(second), t - SECOND_AT);
        samples[i] = static_cast<float>(value * Fade(t, DURATION));
    }
    Normalize(samples, 0.7f);
    return {"check", SFX_SAMPLE_RATE, std::move(samples)};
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
