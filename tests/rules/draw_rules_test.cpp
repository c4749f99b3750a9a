// The draw rules that the game and the search share: repetition and bare material.
#include "rules/draw_rules.h"

#include "rules_fixture.h"

namespace stackmate::test {
namespace {

// Two sides shuttling: A1, B1, A2, B2 repeated (A2 takes A1 back, B2 takes B1 back).
std::vector<PlayerTurns> Shuttle(size_t turns) {
    // Each turn starts where that side's previous one ended, and entry i equals entry i + 4, so
    // four turns bring both pieces back to their squares.
    const PlayerTurns cycle[] = {
        {MOVE, nullptr, {0, 0, 0}, {1, 0, 0}, nullptr, nullptr},
        {MOVE, nullptr, {8, 8, 0}, {7, 8, 0}, nullptr, nullptr},
        {MOVE, nullptr, {1, 0, 0}, {0, 0, 0}, nullptr, nullptr},
        {MOVE, nullptr, {7, 8, 0}, {8, 8, 0}, nullptr, nullptr},
    };
    std::vector<PlayerTurns> history;
    for (size_t i = 0; i < turns; ++i)
        history.push_back(cycle[i % 4]);
    return history;
}

TEST(DrawRules, RepetitionNeedsEightPlainMovesEachAsFourTurnsBefore) {
    struct Case {
        const char* what;
        std::vector<PlayerTurns> history;
        bool repeats;
    };
    // With eight turns, the last four (4 to 7) each have a twin four earlier; with seven, only
    // three do. In the nine-turn case the last eight begin with the other side's move.
    std::vector<Case> cases = {
        {"eight turns of the shuttle", Shuttle(8), true},
        {"seven turns", Shuttle(7), false},
        {"an opening turn before the eight", Shuttle(9), true},
    };
    // Alters one turn of a repeating history, counted from the newest: back 0 is index 7, back 5
    // is index 2, back 7 is index 0, the oldest.
    auto changed = [](size_t back, auto change) {
        std::vector<PlayerTurns> history = Shuttle(8);
        change(history[history.size() - 1 - back]);
        return history;
    };
    cases.push_back(
        {"a capture among the eight", changed(5, [](PlayerTurns& t) { t.type = CAPTURE; }), false});
    cases.push_back(
        {"a drop among the eight", changed(7, [](PlayerTurns& t) { t.type = NEW_PIECE; }), false});
    // The type stays MOVE here, so only the comparison of index 7 with index 3 can refuse it.
    cases.push_back({"another tier four turns later",
                     changed(0, [](PlayerTurns& t) { t.destinationPos.z = 1; }), false});
    for (const Case& c : cases)
        EXPECT_EQ(IsRepetition(std::span<const PlayerTurns>(c.history)), c.repeats) << c.what;
}

// The limit is two pieces a side, king on the board included. The reserves fill up step by step,
// so the order of the checks matters.
TEST(DrawRules, BareMaterialCountsTheBoardAndTheReserveWithoutItsKing) {
    Piece king = MakePiece(KING, 0), pawn = MakePiece(PAWN, 0), spy = MakePiece(SPY, 1);
    std::array<UnassignedPieces, 2> reserves;
    EXPECT_TRUE(IsBareMaterial({2, 2}, reserves));
    EXPECT_FALSE(IsBareMaterial({2, 3}, reserves));
    EXPECT_FALSE(IsBareMaterial({3, 2}, reserves));
    reserves[0].Add(&king);  // a king in the reserve is not counted
    EXPECT_TRUE(IsBareMaterial({2, 2}, reserves));
    reserves[0].Add(&pawn);
    EXPECT_FALSE(IsBareMaterial({2, 2}, reserves));
    // One on the board plus the pawn in reserve makes two.
    EXPECT_TRUE(IsBareMaterial({1, 2}, reserves));
    reserves[1].Add(&spy);
    EXPECT_FALSE(IsBareMaterial({1, 2}, reserves));
}

}  // namespace
}  // namespace stackmate::test
