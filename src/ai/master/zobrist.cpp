/*
 * Fills the key tables from one fixed generator and hashes a whole position by XORing the keys of
 * its parts. Since XOR undoes itself, a changed part can be updated by XORing its old key out and
 * its new key in.
 */
#include "ai/master/zobrist.h"

namespace stackmate::master {

namespace {
// A fixed sequence, so that hashes are the same in every run.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

const Zobrist& Zobrist::Keys() {
    static const Zobrist keys;
    return keys;
}

// Keys depend on the order of the draws: reordering these loops or resizing an array changes the
// keys drawn afterwards.
Zobrist::Zobrist() {
    uint64_t state = 0x5EED5EED5EEDull;
    for (auto& row : cell_)
        for (auto& square : row)
            for (auto& tier : square)
                for (uint64_t& key : tier)
                    key = SplitMix(state);
    for (auto& side : reserve_)
        for (auto& kind : side)
            for (uint64_t& key : kind)
                key = SplitMix(state);
    side_ = SplitMix(state);
    placement_ = SplitMix(state);
}

uint64_t Zobrist::FromScratch(const BoardView& view, int sideToMove, bool placement) const {
    uint64_t hash = 0;
    const Board& board = view.table;
    for (int x = 0; x < board.tiles; ++x)
        for (int y = 0; y < board.tiles; ++y)
            for (int t = 0; t < TOWER_TIERS; ++t)
                if (const Piece* p = board.table[x][y][t]) hash ^= Cell(x, y, t, p);
    // The count selects the key, so going from 2 to 3 pieces swaps two keys; a count of 0 adds
    // nothing.
    for (int side = 0; side < 2; ++side)
        for (int kind = 0; kind < RESERVE_KINDS; ++kind)
            hash ^= Reserve(side, kind, view.spawnablePieces[side].PiecesLeft(kind));
    // Side 0 has no key of its own.
    if (sideToMove == 1) hash ^= side_;
    if (placement) hash ^= placement_;
    return hash;
}

}  // namespace stackmate::master
