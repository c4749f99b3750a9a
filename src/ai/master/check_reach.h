#pragma once

#include <array>
#include <bitset>

#include "rules/compiled_patterns.h"
#include "rules/piece_kind.h"
#include "rules/rules_constants.h"
#include "rules/vec.h"

namespace stackmate::master {

// For every kind, tier and owner, the offsets its pattern set reaches when nothing stands in the
// way: whether a piece landing on a square could attack a target from there, read in a few
// operations. It sees no blocking and no discovered attack: it finds the likely checks of a node
// for the move ordering without making a turn.
class CheckReach {
  public:
    void Build(const CompiledPatterns& patterns);
    // `from` and `target` are squares of the table (every offset between them is in range).
    bool Reaches(int kind, int tier, int owner, Vec2i from, Vec2i target) const {
        if (static_cast<unsigned>(kind) >= static_cast<unsigned>(GetPiecesTypes()) ||
            static_cast<unsigned>(tier) >= TOWER_TIERS)
            return false;
        const int dx = target.x - from.x + SPAN;
        const int dy = target.y - from.y + SPAN;
        return offsets_[kind][tier][owner][static_cast<size_t>(dx * WIDTH + dy)];
    }

  private:
    static constexpr int SPAN = MAX_TILES - 1;
    static constexpr int WIDTH = 2 * SPAN + 1;
    using Offsets = std::bitset<WIDTH * WIDTH>;
    std::array<std::array<std::array<Offsets, 2>, TOWER_TIERS>, GetPiecesTypes()> offsets_{};
};

}  // namespace stackmate::master
