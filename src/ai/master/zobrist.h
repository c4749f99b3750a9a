#pragma once

#include <array>
#include <cstdint>

#include "rules/board_view.h"
#include "rules/rules_constants.h"

namespace stackmate::master {

// Zobrist keys of a position: one per (square, tier, kind, owner) of a tower cell, one per
// (side, kind, count) of a reserve, one for the side to move and one for the placement phase.
class Zobrist {
  public:
    static constexpr int MAX_RESERVE = 32;

    static const Zobrist& Keys();

    uint64_t Cell(int x, int y, int tier, const Piece* piece) const {
        return cell_[x][y][tier][piece->type * 2 + piece->owner];
    }
    // The key of holding `count` pieces of `kind` in `side`'s reserve (0 for none).
    uint64_t Reserve(int side, int kind, int count) const {
        return count <= 0 ? 0 : reserve_[side][kind][count < MAX_RESERVE ? count : MAX_RESERVE - 1];
    }
    uint64_t SideToMove() const { return side_; }
    uint64_t Placement() const { return placement_; }

    // The hash of a position computed from nothing: every tower cell, both reserves, the side to
    // move and the phase.
    uint64_t FromScratch(const BoardView& view, int sideToMove, bool placement) const;

  private:
    Zobrist();
    std::array<std::array<std::array<std::array<uint64_t, 28>, TOWER_TIERS>, MAX_TILES>, MAX_TILES>
        cell_{};
    std::array<std::array<std::array<uint64_t, MAX_RESERVE>, RESERVE_KINDS>, 2> reserve_{};
    uint64_t side_ = 0, placement_ = 0;
};

}  // namespace stackmate::master
