#pragma once

#include <cstdint>
#include <vector>

#include "ai/master/move.h"

namespace stackmate::master {

// What a search stored about a position: its best move, a score with its bound and the depth
// it was searched to. Scores of mates are stored relative to the position (see search.cpp).
struct TTEntry {
    enum Bound : uint8_t { NONE = 0, EXACT = 1, LOWER = 2, UPPER = 3 };
    uint64_t key = 0;
    Move move;
    int32_t score = 0;
    int16_t depth = -1;
    Bound bound = NONE;
};

// A fixed-size table indexed by the low bits of the position hash; a new entry replaces the old
// one unless the old one is deeper and from the same search.
class TranspositionTable {
  public:
    explicit TranspositionTable(int log2Entries = 18) { Resize(log2Entries); }
    void Resize(int log2Entries);
    void Clear();

    // The entry of `key`, or null.
    const TTEntry* Probe(uint64_t key) const {
        const TTEntry& e = entries_[key & mask_];
        return e.key == key && e.bound != TTEntry::NONE ? &e : nullptr;
    }
    void Store(uint64_t key, const Move& move, int score, int depth, TTEntry::Bound bound);

  private:
    std::vector<TTEntry> entries_;
    uint64_t mask_ = 0;
};

}  // namespace stackmate::master
