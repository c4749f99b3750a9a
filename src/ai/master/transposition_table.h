#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "ai/master/move.h"

namespace stackmate::master {

// What a search stored about a position: its best move, a score with its bound and the depth
// it was searched to. Scores of mates are stored relative to the position (see search.cpp).
// The move keeps what tells the turns of a position apart (from square and tier, to square, the
// kind dropped); the rest of it is read from the position's own turns.
struct TTEntry {
    enum Bound : uint8_t { NONE = 0, EXACT = 1, LOWER = 2, UPPER = 3 };
    uint64_t key = 0;
    Move move;
    int32_t score = 0;
    int16_t depth = -1;
    Bound bound = NONE;
};

// A fixed-size table indexed by the low bits of the position hash; a new entry replaces the old
// one unless the old one is of the same position, deeper, and the new one is not exact.
//
// Several search threads read and write it at once without locks: an entry is two words, its
// packed data and the key XOR that data, each written and read atomically. Two writers (or a
// writer and a reader) meeting in one slot leave at worst a pair of words from two different
// stores, whose XOR matches no key that is probed, so such a slot reads as empty. A stored move
// is only ever the best move some position had; the search uses it to rank its own legal turns,
// never plays it unchecked.
class TranspositionTable {
  public:
    explicit TranspositionTable(int log2Entries = 18) { Resize(log2Entries); }
    void Resize(int log2Entries);
    // Not while a search uses the table.
    void Clear();

    // The entry of `key` into `out`; false when the table holds none.
    bool Probe(uint64_t key, TTEntry& out) const;
    void Store(uint64_t key, const Move& move, int score, int depth, TTEntry::Bound bound);

    // The data word of an entry and back (the key is not part of it).
    static uint64_t Pack(const Move& move, int score, int depth, TTEntry::Bound bound);
    static TTEntry Unpack(uint64_t key, uint64_t data);

  private:
    struct Slot {
        std::atomic<uint64_t> check{0};  // key ^ data
        std::atomic<uint64_t> data{0};
    };
    std::unique_ptr<Slot[]> slots_;
    uint64_t mask_ = 0;
};

}  // namespace stackmate::master
