#pragma once

#include <cstdint>

namespace stackmate::platform {

// A seedable source of random numbers whose sequence depends only on the seed
// (our own distributions, not the standard library's implementation-defined ones).
class Random {
  public:
    explicit Random(uint64_t seed = 0x5EED5EEDULL) { Seed(seed); }
    void Seed(uint64_t seed);
    // An integer in [min, max); min itself when max <= min.
    int Range(int min, int max);
    // A real in [min, max] (inclusive, as a real range is).
    float Range(float min, float max);
    // A real in [0, 1].
    float Value();
    uint64_t NextBits();

    // The process-wide source the game draws from; tests and matches seed it.
    static Random& Shared();

  private:
    uint64_t state_[4];
};

}  // namespace stackmate::platform
