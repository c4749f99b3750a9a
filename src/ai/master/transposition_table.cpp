#include "ai/master/transposition_table.h"

#include <algorithm>

namespace stackmate::master {

namespace {
// The data word, from bit 0: the move (from x, from y, to x, to y in 4 bits each, the from and
// landing tiers in 2 bits each, the dropped, captured and moving kinds in 4 bits each, every
// field stored plus one so that -1 is 0), the score (21 bits, two's complement), the depth
// (8 bits) and the bound (2 bits). An empty slot (both words 0) reads as bound NONE.
constexpr int SCORE_SHIFT = 32;
constexpr int SCORE_BITS = 21;
constexpr int DEPTH_SHIFT = SCORE_SHIFT + SCORE_BITS;
constexpr int BOUND_SHIFT = DEPTH_SHIFT + 8;
constexpr int MAX_STORED_DEPTH = 255;

struct Field {
    int shift, bits;
};
constexpr Field FROM_X{0, 4}, FROM_Y{4, 4}, TO_X{8, 4}, TO_Y{12, 4}, FROM_TIER{16, 2},
    LANDING_TIER{18, 2}, DROP_KIND{20, 4}, CAPTURED{24, 4}, MOVER{28, 4};

uint64_t Put(Field f, int value) {
    return (static_cast<uint64_t>(value + 1) & ((uint64_t{1} << f.bits) - 1)) << f.shift;
}
int8_t Get(Field f, uint64_t data) {
    return static_cast<int8_t>(static_cast<int>((data >> f.shift) & ((uint64_t{1} << f.bits) - 1)) -
                               1);
}
}  // namespace

void TranspositionTable::Resize(int log2Entries) {
    slots_ = std::make_unique<Slot[]>(size_t{1} << log2Entries);
    mask_ = (uint64_t{1} << log2Entries) - 1;
}

void TranspositionTable::Clear() {
    for (uint64_t i = 0; i <= mask_; ++i) {
        slots_[i].check.store(0, std::memory_order_relaxed);
        slots_[i].data.store(0, std::memory_order_relaxed);
    }
}

uint64_t TranspositionTable::Pack(const Move& m, int score, int depth, TTEntry::Bound bound) {
    const uint64_t move = Put(FROM_X, m.fromX) | Put(FROM_Y, m.fromY) | Put(TO_X, m.toX) |
                          Put(TO_Y, m.toY) | Put(FROM_TIER, m.fromTier) |
                          Put(LANDING_TIER, m.landingTier) | Put(DROP_KIND, m.dropKind) |
                          Put(CAPTURED, m.captured) | Put(MOVER, m.mover);
    const uint64_t scoreBits =
        static_cast<uint64_t>(static_cast<uint32_t>(score)) & ((uint64_t{1} << SCORE_BITS) - 1);
    const uint64_t depthBits = static_cast<uint64_t>(std::clamp(depth, 0, MAX_STORED_DEPTH));
    return move | scoreBits << SCORE_SHIFT | depthBits << DEPTH_SHIFT |
           static_cast<uint64_t>(bound) << BOUND_SHIFT;
}

TTEntry TranspositionTable::Unpack(uint64_t key, uint64_t data) {
    TTEntry e;
    e.key = key;
    e.move.fromX = Get(FROM_X, data);
    e.move.fromY = Get(FROM_Y, data);
    e.move.toX = Get(TO_X, data);
    e.move.toY = Get(TO_Y, data);
    e.move.fromTier = Get(FROM_TIER, data);
    e.move.landingTier = Get(LANDING_TIER, data);
    e.move.dropKind = Get(DROP_KIND, data);
    e.move.captured = Get(CAPTURED, data);
    e.move.mover = Get(MOVER, data);
    // The score's 21 bits, sign-extended.
    const uint32_t raw = static_cast<uint32_t>(data >> SCORE_SHIFT) & ((1u << SCORE_BITS) - 1);
    e.score = static_cast<int32_t>(raw << (32 - SCORE_BITS)) >> (32 - SCORE_BITS);
    e.depth = static_cast<int16_t>((data >> DEPTH_SHIFT) & 0xff);
    e.bound = static_cast<TTEntry::Bound>((data >> BOUND_SHIFT) & 3);
    if (e.bound == TTEntry::NONE) e.depth = -1;
    return e;
}

bool TranspositionTable::Probe(uint64_t key, TTEntry& out) const {
    const Slot& slot = slots_[key & mask_];
    const uint64_t data = slot.data.load(std::memory_order_relaxed);
    const uint64_t check = slot.check.load(std::memory_order_relaxed);
    if ((check ^ data) != key) return false;
    out = Unpack(key, data);
    return out.bound != TTEntry::NONE;
}

void TranspositionTable::Store(uint64_t key, const Move& move, int score, int depth,
                               TTEntry::Bound bound) {
    Slot& slot = slots_[key & mask_];
    const uint64_t oldData = slot.data.load(std::memory_order_relaxed);
    const bool same = (slot.check.load(std::memory_order_relaxed) ^ oldData) == key;
    const TTEntry old = Unpack(key, oldData);
    if (same && old.depth > depth && bound != TTEntry::EXACT) return;
    // Keep the old best move when the new result has none.
    const Move kept = (same && move.IsNone()) ? old.move : move;
    const uint64_t data = Pack(kept, score, depth, bound);
    slot.data.store(data, std::memory_order_relaxed);
    slot.check.store(key ^ data, std::memory_order_relaxed);
}

}  // namespace stackmate::master
