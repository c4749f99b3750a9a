/*
 * Fills one bitset of square offsets per kind, tier and owner by following each pattern step out
 * to its full length with no regard to blockers; Reaches then reads a single bit, so Build has to
 * run first.
 */
#include "ai/master/check_reach.h"

#include "rules/patterns.h"

namespace stackmate::master {

void CheckReach::Build(const CompiledPatterns& patterns) {
    for (int kind = 0; kind < GetPiecesTypes(); ++kind)
        for (int tier = 0; tier < TOWER_TIERS; ++tier)
            for (int owner = 0; owner < 2; ++owner) {
                Offsets& reach = offsets_[kind][tier][owner];
                reach.reset();
                for (const CompiledStep& step : patterns.Set(kind, tier, owner))
                    for (int k = 1; k <= StepLength(step.r); ++k) {
                        // Adding SPAN maps offsets from -SPAN to SPAN onto 0 to WIDTH - 1; Reaches
                        // uses the same shift and index.
                        const int dx = step.dir.x * k + SPAN;
                        const int dy = step.dir.y * k + SPAN;
                        if (dx < 0 || dy < 0 || dx >= WIDTH || dy >= WIDTH) break;
                        reach.set(static_cast<size_t>(dx * WIDTH + dy));
                    }
            }
}

}  // namespace stackmate::master
