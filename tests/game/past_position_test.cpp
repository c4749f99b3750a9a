// The position after an earlier turn, taken back from the live one without touching the game.
#include "game/past_position.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace stackmate {
namespace {

// Sorted by piece, so that lists compare whatever order the turns left them in.
std::vector<PieceCell> Sorted(std::vector<PieceCell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](const PieceCell& a, const PieceCell& b) { return a.piece < b.piece; });
    return cells;
}

TEST(PastPosition, EachKindOfTurnIsTakenBackNewestFirst) {
    Piece king, pawn, knight, enemy, promoted;
    // The game: a drop of the knight, the pawn stacking on it, the king taking the enemy, and
    // the pawn stepping off and promoted.
    const std::vector<PlayerTurns> turns = {
        {NEW_PIECE, &knight, {2, 2, 0}, {}, nullptr, nullptr},
        {MOVE, &pawn, {1, 2, 0}, {2, 2, 1}, nullptr, nullptr},
        {CAPTURE, &king, {0, 4, 0}, {1, 4, 0}, &enemy, nullptr},
        {MOVE, &pawn, {2, 2, 1}, {3, 2, 0}, nullptr, &promoted},
    };
    const std::vector<PieceCell> now = {
        {&king, {1, 4, 0}}, {&knight, {2, 2, 0}}, {&promoted, {3, 2, 0}}};
    const struct {
        size_t ply;
        std::vector<PieceCell> cells;
    } cases[] = {
        {4, now},
        // Before the promotion the pawn stands on the knight again.
        {3, {{&king, {1, 4, 0}}, {&knight, {2, 2, 0}}, {&pawn, {2, 2, 1}}}},
        // Before the capture the enemy is back and the king on its square.
        {2, {{&king, {0, 4, 0}}, {&knight, {2, 2, 0}}, {&pawn, {2, 2, 1}}, {&enemy, {1, 4, 0}}}},
        {1, {{&king, {0, 4, 0}}, {&knight, {2, 2, 0}}, {&pawn, {1, 2, 0}}, {&enemy, {1, 4, 0}}}},
        // Before the drop the knight is in the reserve.
        {0, {{&king, {0, 4, 0}}, {&pawn, {1, 2, 0}}, {&enemy, {1, 4, 0}}}},
        // Past the history: the live position.
        {9, now},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(PastCells(now, turns, c.ply)), Sorted(c.cells)) << "after " << c.ply;
}

}  // namespace
}  // namespace stackmate
