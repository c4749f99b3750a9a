/*
 * Checks the live rules on small positions set up by hand: where a piece is found, how check, pins
 * and uncovered rays limit its moves, where a ray ends, and when and where a piece may be dropped.
 * The fixture writes pieces straight into the table, which derives nothing, so a test recomputes
 * the attack data after its last change and before it asks for moves that depend on check or pins.
 * Most expected lists are traced from the pattern table below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "rules/live/live_position.h"

namespace stackmate {
namespace {

// A small pattern table: a king, a rook-like cannon, a knight and a forward pawn; the upper
// tiers add the tier below.
PatternTable TestPatterns() {
    // Kinds without an entry, such as the spy and the fortress, have no steps here; the tests use
    // them only for lookups and drops.
    PatternTable t{};
    t[KING].moves[0].pos = {{1, 0, 0},  {1, 1, 0},  {1, -1, 0}, {0, 1, 0},
                            {0, -1, 0}, {-1, 0, 0}, {-1, 1, 0}, {-1, -1, 0}};
    t[CANNON].moves[0].pos = {{1, 0, 8}, {-1, 0, 8}, {0, 1, 8}, {0, -1, 8}};
    t[KNIGHT].moves[0].pos = {{2, 1, 0}, {2, -1, 0}, {-2, 1, 0}, {-2, -1, 0},
                              {1, 2, 0}, {1, -2, 0}, {-1, 2, 0}, {-1, -2, 0}};
    t[PAWN].moves[0].pos = {{1, 0, 0}};
    for (auto& row : t)
        for (int tier = 0; tier < 3; ++tier)
            row.moves[tier].additive = true;
    return t;
}

// A live position built piece by piece.
struct LiveBoard {
    // The position points at this object's own board list, so a LiveBoard has to stay where it was
    // built.
    LiveBoard() {
        live.SetPatterns(&rules);
        live.pieces = &board;
        live.game_state = FREE_MOVES;
        live.player = 0;
    }

    // Adds the piece on top of whatever stands on the square: an empty one has tier -1, so the
    // first piece gets tier 0 and the third tier 2. That is the full height and it is not checked
    // here, so put at most three pieces on a square. Besides the cell, the side's count, the king
    // pointer and the piece list have to be kept in step by hand.
    Piece* Put(PIECE_TYPE type, int owner, int x, int y) {
        auto piece = std::make_unique<Piece>();
        piece->type = type;
        piece->owner = owner;
        const int tier = live.GetTowerTier({x, y}) + 1;
        live.table.table[x][y][tier] = piece.get();
        live.table.piecesCount[owner] += 1;
        if (type == KING) live.kings[owner] = piece.get();
        board.push_back(piece.get());
        owned.push_back(std::move(piece));
        return owned.back().get();
    }
    // A piece that the fixture owns but that stands on no square, as one waiting to be dropped.
    Piece* Loose(PIECE_TYPE type, int owner) {
        owned.push_back(std::make_unique<Piece>(Piece{type, owner, -1}));
        return owned.back().get();
    }
    // The hand-over's recomputation for the side to move (player 0).
    void Recompute() {
        live.CalculateAttacksMatrix(0);
        live.CalculateAttacksMatrix(1);
    }
    // Orders by x, then y, so that a test does not depend on the order in which squares are
    // generated.
    static std::vector<Vec2i> Sorted(std::vector<Vec2i> v) {
        std::sort(v.begin(), v.end(),
                  [](Vec2i a, Vec2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return v;
    }

    // Members are initialised in this order, and the rules are built from the patterns.
    PatternTable patterns = TestPatterns();
    RulePatterns rules{patterns};
    std::vector<std::unique_ptr<Piece>> owned;
    std::vector<Piece*> board;
    LivePosition live;
};

// The board is a struct of its own, so a test can also build a fresh one for each case of a loop.
class LivePositionTest : public ::testing::Test, public LiveBoard {};

TEST_F(LivePositionTest, APieceIsWhereTheTableHoldsIt) {
    Piece* king = Put(KING, 0, 0, 4);
    Piece* pawn = Put(PAWN, 0, 3, 3);
    Piece* spy = Put(SPY, 0, 3, 3);
    pawn->id = 0;
    spy->id = 1;
    EXPECT_EQ(live.Find(spy), (Vec3i{3, 3, 1}));
    EXPECT_EQ(live.GetSubpiece(spy), pawn);
    EXPECT_EQ(live.KingSquare(0), (Vec2i{0, 4}));
    EXPECT_EQ(live.KingSquare(1), (Vec2i{-1, -1})) << "no king for side 1";
    EXPECT_FALSE(live.Find(Loose(PAWN, 0)).has_value());

    // The cell a piece was last found in is only a hint: a direct write of the table wins.
    live.SetCell({3, 3, 1}, nullptr);
    // Goes past SetCell on purpose, so nothing tells the position that the piece has moved.
    live.table.table[5][2][0] = spy;
    EXPECT_EQ(live.Find(spy), (Vec3i{5, 2, 0}));
    EXPECT_EQ(live.GetSubpiece(spy), nullptr);
    live.table.table[5][2][0] = nullptr;
    EXPECT_FALSE(live.Find(spy).has_value()) << "off the table: no square at all";
    EXPECT_EQ(live.TierOf(spy), -1);
    live.SetCell({0, 4, 0}, nullptr);
    EXPECT_EQ(live.KingSquare(0), (Vec2i{-1, -1})) << "a king off the table has no square";
    (void)king;
}

TEST_F(LivePositionTest, CheckAlongARayRestrictsMovesAndDrops) {
    Put(KING, 0, 0, 4);
    Piece* rook = Put(CANNON, 0, 2, 0);
    Put(KING, 1, 8, 0);
    Put(CANNON, 1, 4, 4);
    Recompute();
    EXPECT_EQ(live.KingAttacks(0), 1);
    // One attacker gives one zone. The check line runs over 1,4, 2,4 and 3,4, and the rook on rank
    // 2 crosses it only at 2,4.
    ASSERT_EQ(live.chessZones[0].size(), 1u);
    // Only the square of the check line it can reach.
    EXPECT_EQ(live.CalculateMoves(rook), (std::vector<Vec2i>{{2, 4}}));
    // Drops block the line inside the own zone (x < 3); the attacker's square is not offered.
    EXPECT_EQ(live.CalculateSpawnPositions(Loose(PAWN, 0)), (std::vector<Vec2i>{{1, 4}, {2, 4}}));
    // The king leaves the attacked file but never steps along it.
    const auto kingMoves = Sorted(live.CalculateMoves(live.kings[0]));
    EXPECT_EQ(kingMoves, (std::vector<Vec2i>{{0, 3}, {0, 5}, {1, 3}, {1, 5}}));
    // The king and the rook: each has an answer to the check.
    EXPECT_EQ(live.GetMovablePieces(0).size(), 2u);
}

TEST_F(LivePositionTest, PinsHoldOnTheGroundButNotOnATower) {
    Put(KING, 0, 0, 4);
    Put(KING, 1, 8, 0);
    Put(CANNON, 1, 5, 4);
    Piece* knight = Put(KNIGHT, 0, 2, 4);
    Recompute();
    // The knight alone stands between the cannon at 5,4 and the king at 0,4, and each of its jumps
    // changes the file, so no move keeps the line closed.
    EXPECT_TRUE(live.CalculateMoves(knight).empty()) << "a pinned knight leaves the line";

    Piece* pawn = Put(PAWN, 0, 1, 4);
    Recompute();
    EXPECT_FALSE(live.CalculateMoves(knight).empty()) << "two pieces shield the king";
    EXPECT_EQ(live.CalculateMoves(pawn), (std::vector<Vec2i>{{2, 4}})) << "stacks on its knight";

    // A piece on tier 1 of a tower is not pinned: moving it leaves the tower in the way.
    live.table.table[1][4][0] = nullptr;
    // Undoes by hand the rest of what Put did for the pawn: the count and the list entry. With the
    // pawn still on 1,4 the line would be shielded anyway and the tower would prove nothing.
    live.table.piecesCount[0] -= 1;
    board.erase(std::find(board.begin(), board.end(), pawn));
    Piece* top = Put(KNIGHT, 0, 2, 4);
    Recompute();
    EXPECT_FALSE(live.CalculateMoves(top).empty());
}

TEST_F(LivePositionTest, UncoveringAnEnemyRayIsLimitedToTheLine) {
    struct Case {
        int kingX;
        std::vector<Vec2i> expected;
    };
    // With the king on rank 0 the square 1,4 is free between it and the cannon at 2,4, so the top
    // piece may go there and block. On rank 1 the two are adjacent, no square can block, and the
    // piece may not move.
    for (const Case& c : {Case{0, {{1, 4}}}, Case{1, {}}}) {
        LiveBoard fresh;
        fresh.Put(KING, 0, c.kingX, 4);
        fresh.Put(KING, 1, 8, 0);
        Piece* below = fresh.Put(CANNON, 1, 2, 4);
        Piece* top = fresh.Put(CANNON, 0, 2, 4);
        fresh.Recompute();
        EXPECT_EQ(fresh.live.IsPieceAttackingKing(below, 0), c.kingX == 0 ? 2 : 1);
        EXPECT_EQ(fresh.live.CalculateMoves(top), c.expected) << "king on rank " << c.kingX;
    }
}

TEST_F(LivePositionTest, NothingLandsOnAKingOrAFullOwnTower) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 4, 4);
    Piece* rook = Put(CANNON, 0, 4, 0);
    // Fills tiers 0 to 2, so the rook coming from 4,0 can stop at 4,1 but neither on the tower nor
    // behind it.
    for (int i = 0; i < 3; ++i)
        Put(PAWN, 0, 4, 2);
    Recompute();
    const auto moves = live.CalculateMoves(rook);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), Vec2i{4, 2}), 0);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), Vec2i{4, 3}), 0)
        << "the ray ends at the tower";
    EXPECT_EQ(std::count(moves.begin(), moves.end(), Vec2i{4, 1}), 1);
}

TEST_F(LivePositionTest, SpawningStopsAtTwentySixPiecesAndInDoubleCheck) {
    Put(KING, 0, 0, 4);
    Put(KING, 1, 8, 8);
    // Sets the counter alone, without placing pieces, to try both sides of the limit: 25 still
    // allows a drop, 26 does not.
    live.table.piecesCount[0] = 25;
    EXPECT_TRUE(live.CanSpawn(0));
    live.table.piecesCount[0] = 26;
    EXPECT_FALSE(live.CanSpawn(0));
    // Back to the king alone, so that the refusal below can only come from the double check. The
    // cannons attack along the file and along the rank, and one drop cannot block both.
    live.table.piecesCount[0] = 1;
    Put(CANNON, 1, 5, 4);
    Put(CANNON, 1, 0, 8);
    Recompute();
    EXPECT_EQ(live.KingAttacks(0), 2);
    EXPECT_FALSE(live.CanSpawn(0));
}

// Build mode and practice drops take any square but a full tower, either king's square and,
// for a fortress, an occupied one: moves and drops alike.
TEST_F(LivePositionTest, FreePlacementKeepsOffFullTowersKingsAndForFortressesPieces) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Piece* cannon = Put(CANNON, 0, 4, 0);
    Put(PAWN, 1, 2, 2);
    for (int i = 0; i < 3; ++i)
        Put(PAWN, 0, 5, 5);
    for (GAME_TYPE mode : {BUILDMODE, PRACTICE}) {
        live.game_type = mode;
        struct Case {
            const Piece* piece;
            bool move;
            std::vector<Vec2i> excluded;
        };
        const Case cases[] = {
            {Loose(PAWN, 1), false, {{0, 0}, {5, 5}, {8, 8}}},
            {Loose(FORTRESS, 0), false, {{0, 0}, {2, 2}, {4, 0}, {5, 5}, {8, 8}}},
            {cannon, true, {{0, 0}, {5, 5}, {8, 8}}},
        };
        for (const Case& c : cases) {
            // Only build mode frees moves as well; in practice mode just the drops are tried.
            if (c.move && mode != BUILDMODE) continue;
            std::vector<Vec2i> targets =
                c.move ? live.CalculateMoves(c.piece, live.PositionOf(c.piece))
                       : live.CalculateSpawnPositions(c.piece);
            ASSERT_FALSE(targets.empty());
            // A leading -1,-1 turns the list round: the squares after it are the forbidden ones.
            // It is taken off before the comparison, and repeated squares are merged because a
            // square may be listed for more than one reason.
            EXPECT_EQ(targets.front(), (Vec2i{-1, -1})) << "every square but the ones listed";
            targets.erase(targets.begin());
            std::vector<Vec2i> sorted = Sorted(targets);
            sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
            EXPECT_EQ(sorted, c.excluded) << "mode " << mode << " kind " << c.piece->type;
        }
    }
}

}  // namespace
}  // namespace stackmate
