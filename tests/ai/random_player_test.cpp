/*
 * Checks a player that draws its turns at random. Over many seeds the turns must add up to exactly
 * the set the live rules allow, and in the placement phase the king must go down first. A turn is
 * requested with MakeMove, then engine time is advanced, and the result is read from the
 * position's recorded moves.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ai/ai_fixture.h"
#include "ai/random_player.h"
#include "platform/random.h"

namespace stackmate::test {
namespace {

class RandomPlayerTest : public AiTest {};

// The piece's kind (a drop) or -1 (a move), and the target square.
using Turn = std::tuple<int, int, int>;

TEST_F(RandomPlayerTest, DrawsEveryLegalMoveAndDropAndNothingElse) {
    AiPosition pos({{KING, 0, 0, 0, 0}, {KNIGHT, 0, 3, 3, 0}, {KING, 1, 8, 8, 0}}, 0);
    pos.Reserve(0, PAWN, 2);
    pos.Refresh();

    std::set<Turn> legal;
    for (Piece* piece : pos.live.GetMovablePieces(0))
        for (Vec2i to : pos.live.CalculateMoves(piece))
            legal.insert({-1, to.x, to.y});
    for (Piece* piece : pos.reserves[0].GetTypesList())
        for (Vec2i to : pos.live.CalculateSpawnPositions(piece))
            legal.insert({piece->type, to.x, to.y});
    // With an empty set the loop below would not run and the final comparison would pass without
    // testing anything.
    ASSERT_GT(legal.size(), 10u);

    std::set<Turn> drawn;
    // The number of draws grows with the number of legal turns, so rare ones get their chance;
    // fixed seeds keep the outcome repeatable.
    for (int seed = 1; seed <= 40 * static_cast<int>(legal.size()); ++seed) {
        platform::Random::Shared().Seed(seed);
        RandomPlayer player(&pos.host);
        pos.Feed(player);
        pos.moves.clear();
        ASSERT_TRUE(player.MakeMove(0, false, false, 3));
        engine.Advance(1.0);
        ASSERT_EQ(pos.moves.size(), 1u);
        const AiPosition::Move& m = pos.moves[0];
        // Board pieces are known by identity, which relies on the knight still standing on (3, 3)
        // in every round.
        const bool onBoard = m.piece == pos.At(3, 3) || m.piece == pos.live.kings[0];
        const Turn turn{onBoard ? -1 : static_cast<int>(m.piece->type), m.to.x, m.to.y};
        EXPECT_TRUE(legal.count(turn)) << "an illegal turn to " << m.to.x << "," << m.to.y;
        drawn.insert(turn);
        // A drop's piece came out of the reserve; it goes back for the next draw.
        if (!onBoard) pos.reserves[0].Add(m.piece);
    }
    EXPECT_EQ(drawn, legal);
}

TEST_F(RandomPlayerTest, PlacesTheKingFirstAndGivesNoHints) {
    AiPosition pos({}, 0, PLACE_KINGS);
    pos.Reserve(0, KING, 1);
    pos.Reserve(0, PAWN, 3);
    pos.Refresh();
    RandomPlayer player(&pos.host);
    pos.Feed(player);
    // The third argument asks for a hint, which is refused even though a king is waiting to be
    // placed.
    EXPECT_FALSE(player.MakeMove(0, true, true, 999));
    ASSERT_TRUE(player.MakeMove(0, true, false, 3));
    engine.Advance(1.0);
    ASSERT_EQ(pos.moves.size(), 1u);
    EXPECT_EQ(pos.moves[0].piece->type, KING);
    EXPECT_EQ(pos.reserves[0].PiecesLeft(PAWN), 3);
}

}  // namespace
}  // namespace stackmate::test
