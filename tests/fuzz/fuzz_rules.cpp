/*
 * Derives both sides' moves under the given patterns and fails on any destination outside the
 * board.
 */
#include "fuzz_rules.h"

#include "fuzz_support.h"

namespace stackmate::fuzz {

void CheckRulesOver(BoardView& view, const RulePatterns& rules) {
    view.SetPatterns(&rules);
    view.UpdateBoardStats();
    for (int side = 0; side < 2; ++side)
        for (const Vec2i from : view.movablePieces[side])
            for (const Vec2i to : view.GetPieceMoves(from))
                FUZZ_CHECK(view.table.ValidatePos(to.x, to.y), "a move off the board");
    // Leaves the view without patterns, not with its earlier ones.
    view.SetPatterns(nullptr);
}

}  // namespace stackmate::fuzz
