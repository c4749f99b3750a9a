#include <gtest/gtest.h>

#include "ai/ai_fixture.h"
#include "platform/random.h"

namespace stackmate::test {
namespace {

class HeuristicMoveTest : public AiTest {
  protected:
    void Use(AiPosition& pos) {
        ai.SetHost(&pos.host);
        pos.Feed(ai);
    }
    AI ai;
};

// The white king's only square is (1, 1): a black knight covers (0, 1) and (1, 0).
std::vector<Placed> OneKingMove() {
    return {{KING, 0, 0, 0, 0}, {KNIGHT, 1, 2, 2, 0}, {KING, 1, 8, 8, 0}};
}

TEST_F(HeuristicMoveTest, TheOnlyCandidateIsPlayedOneSecondLaterAndTheTutorOnlyShowsIt) {
    AiPosition pos(OneKingMove(), 0);
    Use(pos);
    ASSERT_TRUE(ai.MakeMove(0, false, false, 6));
    ASSERT_TRUE(ai.plannedMove.has_value());
    EXPECT_EQ(ai.plannedMove->position, (Vec2i{1, 1}));
    engine.Advance(0.9);
    EXPECT_TRUE(pos.moves.empty());
    engine.Advance(0.1);
    ASSERT_EQ(pos.moves.size(), 1u);
    EXPECT_EQ(pos.moves[0].piece, pos.live.kings[0]);
    EXPECT_EQ(pos.moves[0].to, (Vec2i{1, 1}));

    // Cancelled before it falls due, the move never comes.
    ASSERT_TRUE(ai.MakeMove(0, false, false, 6));
    ai.StopMove();
    engine.Advance(2.0);
    EXPECT_EQ(pos.moves.size(), 1u);

    ASSERT_TRUE(ai.MakeMove(0, false, true, 999));
    EXPECT_EQ(pos.messages.size(), 1u);
    EXPECT_FALSE(ai.IsMovePending());
    // No tip and no placement while placing.
    EXPECT_FALSE(ai.MakeMove(0, true, true, 999));
}

TEST_F(HeuristicMoveTest, EqualCandidatesAreSettledByARandomDrawThatFavoursTheFirst) {
    // The king may go to (0, 5) or, mirrored, to (0, 3); a black lieutenant general covers the
    // three squares in front. The two are equal by every rule but the last draw.
    const std::vector<Placed> mirrored = {
        {KING, 0, 0, 4, 0}, {LIEUTENANT_GENERAL, 1, 2, 4, 0}, {KING, 1, 8, 4, 0}};
    int later = 0;
    const int runs = 200;
    for (int seed = 1; seed <= runs; ++seed) {
        AiPosition pos(mirrored, 0);
        Use(pos);
        platform::Random::Shared().Seed(seed);
        ASSERT_TRUE(ai.MakeMove(0, false, false, 6));
        ai.StopMove();
        const Vec2i to = ai.plannedMove->position;
        ASSERT_TRUE(to == (Vec2i{0, 5}) || to == (Vec2i{0, 3}));
        if (to == Vec2i{0, 3}) ++later;
    }
    // The later candidate wins with probability 0.4.
    EXPECT_GT(later, runs * 3 / 10);
    EXPECT_LT(later, runs * 5 / 10);
}

TEST_F(HeuristicMoveTest, AGridIsScoredWithoutTheOwnKingSquareOrTheMoverOnItsStartSquare) {
    // A white spy on (4, 4), on the board or on top of a white pawn; a white pawn on (2, 2) and a
    // black pawn on (5, 5) on held squares; the white king's own square is lost.
    for (const bool onTower : {false, true}) {
        std::vector<Placed> placed = {
            {KING, 0, 0, 0, 0}, {PAWN, 0, 2, 2, 0}, {PAWN, 1, 5, 5, 0}, {KING, 1, 8, 8, 0}};
        if (onTower) placed.push_back({PAWN, 0, 4, 4, 0});
        placed.push_back({SPY, 0, 4, 4, onTower ? 1 : 0});
        AiPosition pos(placed, 0);
        Use(pos);
        Piece* spy = pos.At(4, 4);
        TradeGrid grid{};
        grid[0][0] = -1;
        grid[4][4] = -1;
        grid[2][2] = 1;
        grid[5][5] = 1;
        struct Case {
            int difficulty;
            const Piece* moved;
            int attacked, protectedPieces, attackedEnemy;
        };
        // The spy counts as attacked unless it is the piece moving off a square of its own.
        const int spyIfMoved = onTower ? 12 : 0;
        for (const Case c : {Case{5, nullptr, 12, 1, 1}, Case{5, spy, spyIfMoved, 1, 1},
                             Case{4, nullptr, 1, 1, 1}}) {
            SCOPED_TRACE("tower " + std::to_string(onTower) + " difficulty " +
                         std::to_string(c.difficulty) + " moved " +
                         std::to_string(c.moved != nullptr));
            ai.difficulty = c.difficulty;
            const PlannedMove m = ai.CalculateMoveScore(grid, c.moved);
            EXPECT_EQ(m.dangerZones, 1);  // (4, 4) only
            EXPECT_EQ(m.safeZones, 2);
            EXPECT_EQ(m.attackedPieces, c.attacked);
            EXPECT_EQ(m.protectedPieces, c.protectedPieces);
            EXPECT_EQ(m.attackedEnemyPieces, c.attackedEnemy);
        }
    }
}

TEST_F(HeuristicMoveTest, APieceLeavingATowerOpensNoRayAlongItsOwnLineInAnyOfTheEightDirections) {
    // A white spy two squares from its start (4, 4) in each direction: standing on a pawn, the
    // ray along the move's own line is not walked (the tower stays in the way); standing alone
    // on the ground, it is.
    const std::vector<Vec2i> directions = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                           {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (const bool onTower : {true, false}) {
        std::vector<Placed> placed = {{KING, 0, 0, 8, 0}, {KING, 1, 8, 0, 0}};
        if (onTower) placed.push_back({PAWN, 0, 4, 4, 0});
        placed.push_back({SPY, 0, 4, 4, onTower ? 1 : 0});
        AiPosition pos(placed, 0);
        Use(pos);
        for (const Vec2i d : directions) {
            SCOPED_TRACE("tower " + std::to_string(onTower) + " direction " + std::to_string(d.x) +
                         "," + std::to_string(d.y));
            const Vec2i to{4 + 2 * d.x, 4 + 2 * d.y};
            TradeGrid grid{};
            ai.UpdateRangeAttacks(grid, to, std::vector<Vec2i>{d}, -1, {4, 4});
            const Vec2i next{to.x + d.x, to.y + d.y};
            EXPECT_EQ(At(grid, next), onTower ? 0 : -1);
        }
    }
}

int MoveCandidates(AiPosition& pos, const AI& ai) {
    int n = 0;
    for (Piece* p : ai.movablePieces)
        n += static_cast<int>(pos.host.CalculateMoves(p).size());
    return n;
}

int ReserveSquaresWithoutLoss(AiPosition& pos, const AI& ai) {
    int n = 0;
    for (Piece* p : pos.host.GetSpawnablePieces(0))
        for (const Vec2i s : pos.host.CalculateSpawnPositions(p))
            if (ai.attackTrades[s.x][s.y] >= 0) ++n;
    return n;
}

TEST_F(HeuristicMoveTest, ReserveDropsAreScoredOnlyAfterAPlainBestMoveAndOnlyOnHeldSquares) {
    // A capture is available: the drops are not looked at.
    AiPosition capture(
        {{KING, 0, 0, 0, 0}, {PAWN, 0, 3, 3, 0}, {PAWN, 1, 4, 3, 0}, {KING, 1, 8, 8, 0}}, 0);
    capture.Reserve(0, PAWN, 1);
    Use(capture);
    ASSERT_TRUE(ai.MakeMove(0, false, false, 6));
    ai.StopMove();
    ASSERT_NE(ai.plannedMove->moveType, PlannedMove::PLAIN);
    EXPECT_EQ(ai.TS_moves, MoveCandidates(capture, ai));

    // Only plain moves: every drop square the trade grid does not lose is scored as well.
    AiPosition plain(
        {{KING, 0, 0, 0, 0}, {PAWN, 0, 2, 3, 0}, {SPY, 1, 6, 6, 0}, {KING, 1, 8, 8, 0}}, 0);
    plain.Reserve(0, PAWN, 1);
    plain.Reserve(0, KNIGHT, 1);
    Use(plain);
    ASSERT_TRUE(ai.MakeMove(0, false, false, 6));
    ai.StopMove();
    const int drops = ReserveSquaresWithoutLoss(plain, ai);
    EXPECT_GT(drops, 0);
    EXPECT_EQ(ai.TS_moves, MoveCandidates(plain, ai) + drops);
}

}  // namespace
}  // namespace stackmate::test
