// The won-ending term of the Master evaluation: against a king with little left, the side well
// ahead is paid for driving the king from the centre and for bringing its own king near.
#include <gtest/gtest.h>

#include <vector>

#include "ai/master/evaluation.h"
#include "ai/master/master_fixture.h"

namespace stackmate::test {
namespace {

// What the term adds to white's evaluation of the position: the evaluation with the committed
// weights less the evaluation without the term.
int EndingTerm(const std::vector<MasterPosition::At>& pieces,
               const std::vector<MasterPosition::Kept>& reserve) {
    MasterPosition position(pieces, reserve);
    master::EvalWeights without = master::MASTER_WEIGHTS;
    without.mopUpEdge = 0;
    without.mopUpNear = 0;
    const int with = master::Evaluate(position.view, 0, master::MASTER_WEIGHTS);
    const int plain = master::Evaluate(position.view, 0, without);
    // The same from black's view, the other way round.
    EXPECT_EQ(master::Evaluate(position.view, 1, master::MASTER_WEIGHTS) -
                  master::Evaluate(position.view, 1, without),
              plain - with);
    return with - plain;
}

TEST(MasterEvaluation, AWonEndingDrivesTheLoneKingToACornerAndBringsTheKingNear) {
    auto withBlackKingAt = [](int x, int y, int whiteKingX) {
        return std::vector<MasterPosition::At>{{KING, 0, whiteKingX, 4, 0},
                                               {GENERAL, 0, 0, 0, 0},
                                               {LIEUTENANT_GENERAL, 0, 0, 8, 0},
                                               {KING, 1, x, y, 0}};
    };
    const int corner = EndingTerm(withBlackKingAt(8, 8, 2), {});
    const int edge = EndingTerm(withBlackKingAt(8, 4, 2), {});
    const int centre = EndingTerm(withBlackKingAt(4, 4, 0), {});
    EXPECT_GT(corner, edge);
    EXPECT_GT(edge, centre);
    EXPECT_GT(centre, 0) << "the kings' nearness counts in the centre too";
    EXPECT_GT(EndingTerm(withBlackKingAt(8, 8, 6), {}), corner) << "the own king nearer";

    // No term while the enemy keeps pieces enough (here in its reserve), nor when the lead is
    // small (a pawn against a lone king), nor for the side behind.
    EXPECT_EQ(EndingTerm(withBlackKingAt(8, 8, 2), {{1, PAWN, 3}}), 0);
    EXPECT_EQ(EndingTerm({{KING, 0, 2, 4, 0}, {PAWN, 0, 3, 0, 0}, {KING, 1, 8, 8, 0}}, {}), 0);
    EXPECT_LT(EndingTerm({{KING, 0, 0, 0, 0},
                          {KING, 1, 4, 4, 0},
                          {GENERAL, 1, 8, 0, 0},
                          {LIEUTENANT_GENERAL, 1, 8, 8, 0}},
                         {}),
              0);
}

}  // namespace
}  // namespace stackmate::test
