/*
 * Flattens a pattern table into one list of steps in which each kind, tier and owner has a
 * contiguous run, found by its begin and count. A first pass counts the active steps and a second
 * writes them, mirrored per owner; both must skip the same steps for the reserved size to fit.
 */
#include "rules/compiled_patterns.h"

#include "rules/attack.h"
#include "rules/patterns.h"

namespace stackmate {

void CompiledPatterns::Compile(const PatternTable& table) {
    // Counted first, so that the list is allocated once.
    size_t total = 0;
    for (int kind = 0; kind < GetPiecesTypes(); ++kind)
        for (int tier = 0; tier < TOWER_TIERS; ++tier)
            ForEachPatternStep(table[kind], tier, [&](int, Vec3i step) {
                if (step.z >= 0) total += 2;  // once per owner
            });
    steps_.clear();
    steps_.reserve(total);
    for (int kind = 0; kind < GetPiecesTypes(); ++kind)
        for (int tier = 0; tier < TOWER_TIERS; ++tier)
            for (int owner = 0; owner < 2; ++owner) {
                Range& range = ranges_[kind][tier][owner];
                // An offset rather than a pointer, so the range does not depend on where the
                // list's storage lies.
                range.begin = steps_.size();
                ForEachPatternStep(table[kind], tier, [&](int u, Vec3i step) {
                    if (step.z < 0) return;
                    CompiledStep s;
                    s.dir = StepDirection(step, owner);
                    s.r = step.z;
                    s.length = StepLength(step.z);
                    s.code = s.r >= 1 ? Attack::EncodeDirections(s.dir.x, s.dir.y) : 0;
                    s.blockable = IsGeneralBlockable(kind, u);
                    steps_.push_back(s);
                });
                range.count = steps_.size() - range.begin;
            }
}

// Built on the first call and kept until the program ends, so positions may hold the reference
// without owning it.
const RulePatterns& RulePatterns::Empty() {
    static const RulePatterns empty;
    return empty;
}

}  // namespace stackmate
