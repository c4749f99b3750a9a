#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/piece_kind.h"
#include "rules/piece_type.h"
#include "rules/rules_constants.h"
#include "rules/vec.h"

namespace stackmate {

// One active step of a pattern set, read for one owner: the mirrored direction, the range r,
// the number of squares it examines, its ray direction code and whether a piece behind its
// target blocks it (the General's tier-2 steps).
struct CompiledStep {
    Vec2i dir;
    int r = 0;
    int length = 0;
    uint8_t code = 0;
    bool blockable = false;
};

// A pattern table read once: for every kind, tier and owner the steps of the tier's pattern set
// in order (highest tier first, inactive steps left out). The board copies' walks run over these.
class CompiledPatterns {
  public:
    void Compile(const PatternTable& table);
    // The pattern set of `kind` on `tier` for `owner`; empty outside the table.
    std::span<const CompiledStep> Set(int kind, int tier, int owner) const {
        if (kind < 0 || kind >= GetPiecesTypes() || tier < 0 || tier >= TOWER_TIERS) return {};
        const Range& range = ranges_[kind][tier][owner];
        return {steps_.data() + range.begin, range.count};
    }

  private:
    struct Range {
        size_t begin = 0, count = 0;
    };
    std::vector<CompiledStep> steps_;
    std::array<std::array<std::array<Range, 2>, TOWER_TIERS>, 14> ranges_{};
};

// The pattern table in force and its compiled step lists, made together so that they always
// agree. A position is given one when it is made; the holder keeps it alive.
class RulePatterns {
  public:
    RulePatterns() { compiled_.Compile(table_); }
    explicit RulePatterns(const PatternTable& table) { Assign(table); }
    void Assign(const PatternTable& table) {
        table_ = table;
        compiled_.Compile(table_);
    }
    const PatternTable& Table() const { return table_; }
    const CompiledPatterns& Compiled() const { return compiled_; }
    // An empty table: no piece moves.
    static const RulePatterns& Empty();

  private:
    PatternTable table_{};
    CompiledPatterns compiled_;
};

}  // namespace stackmate
