#include <gtest/gtest.h>

#include <vector>

#include "ai/master/master_fixture.h"
#include "ai/master/mate_prover.h"
#include "ai/master/search_text.h"

namespace stackmate::test {
namespace {

using master::MateProver;
using master::Move;
using master::Proof;
using master::SearchBoard;

// An ending of the 8 by 8 board from a game: Black's king on H8 behind its fortress, White to
// move with a knight, a promoted pawn and its officers; two turns mate at once.
MasterPosition Ending() {
    return MasterPosition({{FORTRESS, 0, 0, 0, 0},
                           {KING, 0, 1, 6, 0},
                           {FORTRESS, 0, 1, 7, 0},
                           {GENERAL, 0, 2, 0, 0},
                           {LIEUTENANT_GENERAL, 0, 2, 4, 0},
                           {PAWN, 0, 2, 4, 1},
                           {PAWN, 0, 4, 6, 0},
                           {KNIGHT, 0, 5, 3, 0},
                           {PROMOTED_PAWN, 0, 5, 6, 0},
                           {FORTRESS, 1, 7, 6, 0},
                           {KING, 1, 7, 7, 0}},
                          {}, 1);
}

std::vector<std::string> Turns(const std::vector<Move>& moves) {
    std::vector<std::string> text;
    for (const Move& m : moves)
        text.push_back(master::FormatTurn(m));
    return text;
}

TEST(MateProver, TellsEachTurnsMateDistanceExactly) {
    MasterPosition position = Ending();
    SearchBoard board;
    board.Reset(position.view, 0, false, {});
    MateProver prover(1000000);
    std::vector<Move> inOne, inTwo;
    for (const Move& m : position.LiveTurns(board)) {
        if (prover.MatesWith(board, m, 1) == Proof::YES)
            inOne.push_back(m);
        else if (prover.MatesWith(board, m, 2) == Proof::YES)
            inTwo.push_back(m);
    }
    EXPECT_EQ(Turns(inOne), (std::vector<std::string>{"move:5,3,0-6,5,0", "move:5,6,0-5,7,0"}));
    // Two knight's leaps more mate in two, not at once.
    EXPECT_EQ(Turns(inTwo), (std::vector<std::string>{"move:5,3,0-7,4,0", "move:5,3,0-4,5,0"}));
    EXPECT_EQ(prover.Mates(board, 1), Proof::YES);

    // After the mate the defender is mated; before it, not.
    EXPECT_FALSE(prover.IsMated(board));
    ASSERT_TRUE(board.Make(inOne.front()));
    EXPECT_TRUE(prover.IsMated(board));
    board.Unmake();
}

TEST(MateProver, AnswersUnknownWhenTheBudgetEndsFirst) {
    MasterPosition position = Ending();
    SearchBoard board;
    board.Reset(position.view, 0, false, {});
    MateProver small(3);
    EXPECT_EQ(small.Mates(board, 2), Proof::UNKNOWN);
    // With budget enough the same question is answered.
    MateProver large(1000000);
    EXPECT_EQ(large.Mates(board, 2), Proof::YES);
    EXPECT_GT(large.Nodes(), small.Nodes());
}

}  // namespace
}  // namespace stackmate::test
