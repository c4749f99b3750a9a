#include "ai/master/transposition_table.h"

#include <algorithm>

namespace stackmate::master {

namespace {
// The data word, from bit 0: the move as the search tells turns apart (its from square and tier
// and its to square, each square x * 9 + y plus one so that "none" is 0, 7 bits; the from tier
// plus one, 2 bits; the dropped kind plus one, 4 bits), the score (21 bits, two's complement),
// the depth (8 bits) and the bound (2 bits). The landing tier, the kind taken and the kind moved
// follow from the position; the search reads them from its own list of turns. An empty slot
// (both words 0) reads as bound NONE.
constexpr int FROM_SHIFT = 0, FROM_TIER_SHIFT = 7, TO_SHIFT = 9, DROP_SHIFT = 16;
constexpr int SCORE_SHIFT = 20;
constexpr int SCORE_BITS = 21;
constexpr int DEPTH_SHIFT = SCORE_SHIFT + SCORE_BITS;
constexpr int BOUND_SHIFT = DEPTH_SHIFT + 8;
constexpr int MAX_STORED_DEPTH = 255;
constexpr int BOARD = 9;

uint64_t Square(int x, int y) {
    return x < 0 ? 0 : static_cast<uint64_t>(x * BOARD + y + 1);
}
void FromSquare(uint64_t code, int8_t& x, int8_t& y) {
    const int v = static_cast<int>(code) - 1;
    x = static_cast<int8_t>(v < 0 ? -1 : v / BOARD);
    y = static_cast<int8_t>(v < 0 ? -1 : v % BOARD);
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
    const uint64_t move = Square(m.fromX, m.fromY) << FROM_SHIFT |
                          static_cast<uint64_t>(m.fromTier + 1) << FROM_TIER_SHIFT |
                          Square(m.toX, m.toY) << TO_SHIFT |
                          static_cast<uint64_t>(m.dropKind + 1) << DROP_SHIFT;
    const uint64_t scoreBits =
        static_cast<uint64_t>(static_cast<uint32_t>(score)) & ((uint64_t{1} << SCORE_BITS) - 1);
    const uint64_t depthBits = static_cast<uint64_t>(std::clamp(depth, 0, MAX_STORED_DEPTH));
    return move | scoreBits << SCORE_SHIFT | depthBits << DEPTH_SHIFT |
           static_cast<uint64_t>(bound) << BOUND_SHIFT;
}

TTEntry TranspositionTable::Unpack(uint64_t key, uint64_t data) {
    TTEntry e;
    e.key = key;
    FromSquare((data >> FROM_SHIFT) & 127, e.move.fromX, e.move.fromY);
    e.move.fromTier = static_cast<int8_t>(static_cast<int>((data >> FROM_TIER_SHIFT) & 3) - 1);
    FromSquare((data >> TO_SHIFT) & 127, e.move.toX, e.move.toY);
    e.move.dropKind = static_cast<int8_t>(static_cast<int>((data >> DROP_SHIFT) & 15) - 1);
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
    if (same && bound != TTEntry::EXACT && ((oldData >> BOUND_SHIFT) & 3) != TTEntry::NONE &&
        static_cast<int>((oldData >> DEPTH_SHIFT) & 0xff) > depth)
        return;
    uint64_t data = Pack(move, score, depth, bound);
    // Keep the old best move when the new result has none.
    constexpr uint64_t MOVE_BITS = (uint64_t{1} << SCORE_SHIFT) - 1;
    if (same && move.IsNone()) data = (data & ~MOVE_BITS) | (oldData & MOVE_BITS);
    slot.data.store(data, std::memory_order_relaxed);
    slot.check.store(key ^ data, std::memory_order_relaxed);
}

}  // namespace stackmate::master
