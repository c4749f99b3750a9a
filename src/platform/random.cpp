/*
 * Generates pseudo-random integers and reals that repeat for equal seeds. Seed expands one 64-bit
 * number into the four state words; NextBits then advances them, and Value and both Range
 * overloads draw from it. The order of draws therefore matters, except that an integer Range with
 * max <= min consumes nothing.
 */
#include "platform/random.h"

namespace stackmate::platform {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    for (uint64_t& s : state_)
        s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::NextBits() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int. With min 1, a span of 6 and drawn bits
    // of 20, the result is 1 + 20 % 6 = 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t bits;
    do
        bits = NextBits();
    while (bits >= limit);
    return static_cast<int>(min + static_cast<int64_t>(bits % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can occur.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace stackmate::platform
