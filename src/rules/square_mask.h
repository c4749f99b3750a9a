#pragma once

#include <cstddef>
#include <cstdint>

#include "rules/rules_constants.h"
#include "rules/vec.h"

namespace stackmate {

// A set of squares of the table, one bit per square (index x * MAX_TILES + y) in two words, with
// a walk over its squares in index order that costs one step per square in the set.
class SquareMask {
  public:
    static constexpr size_t SIZE = MAX_TILES * MAX_TILES;
    static_assert(SIZE <= 128, "two words hold every square");

    static constexpr size_t Index(Vec2i s) { return static_cast<size_t>(s.x * MAX_TILES + s.y); }
    static constexpr Vec2i Square(size_t index) {
        return {static_cast<int>(index / MAX_TILES), static_cast<int>(index % MAX_TILES)};
    }

    bool test(size_t i) const { return (word(i) >> (i & 63) & 1) != 0; }
    void set(size_t i) { word(i) |= Bit(i); }
    void reset(size_t i) { word(i) &= ~Bit(i); }
    void set(size_t i, bool on) { on ? set(i) : reset(i); }
    void reset() { words_[0] = words_[1] = 0; }
    bool any() const { return (words_[0] | words_[1]) != 0; }
    bool none() const { return !any(); }
    int count() const { return __builtin_popcountll(words_[0]) + __builtin_popcountll(words_[1]); }
    // Whether the two sets share a square.
    bool Meets(const SquareMask& o) const {
        return ((words_[0] & o.words_[0]) | (words_[1] & o.words_[1])) != 0;
    }

    SquareMask& operator|=(const SquareMask& o) {
        words_[0] |= o.words_[0];
        words_[1] |= o.words_[1];
        return *this;
    }
    SquareMask& operator^=(const SquareMask& o) {
        words_[0] ^= o.words_[0];
        words_[1] ^= o.words_[1];
        return *this;
    }
    friend SquareMask operator|(SquareMask a, const SquareMask& b) { return a |= b; }
    friend SquareMask operator^(SquareMask a, const SquareMask& b) { return a ^= b; }
    friend bool operator==(const SquareMask& a, const SquareMask& b) {
        return a.words_[0] == b.words_[0] && a.words_[1] == b.words_[1];
    }

    // Calls visit(index) for every square in the set, in index order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (size_t w = 0; w < 2; ++w)
            for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                visit(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
    }

  private:
    static uint64_t Bit(size_t i) { return uint64_t{1} << (i & 63); }
    uint64_t& word(size_t i) { return words_[i >> 6]; }
    uint64_t word(size_t i) const { return words_[i >> 6]; }
    uint64_t words_[2] = {0, 0};
};

}  // namespace stackmate
