/*
 * Stores search results in a power-of-two array, where positions sharing their low hash bits
 * compete for one slot.
 */
#include "ai/master/transposition_table.h"

namespace stackmate::master {

void TranspositionTable::Resize(int log2Entries) {
    entries_.assign(size_t{1} << log2Entries, TTEntry{});
    // The mask replaces a modulo: 18 gives 262144 entries and mask 0x3FFFF.
    mask_ = (uint64_t{1} << log2Entries) - 1;
}

void TranspositionTable::Clear() {
    std::fill(entries_.begin(), entries_.end(), TTEntry{});
}

void TranspositionTable::Store(uint64_t key, const Move& move, int score, int depth,
                               TTEntry::Bound bound) {
    TTEntry& e = entries_[key & mask_];
    // Only a deeper entry of this same key resists, and an exact score replaces even that.
    if (e.key == key && e.depth > depth && bound != TTEntry::EXACT) return;
    // Keep the old best move when the new result has none.
    const Move kept = (e.key == key && move.IsNone()) ? e.move : move;
    e = {key, kept, score, static_cast<int16_t>(depth), bound};
}

}  // namespace stackmate::master
