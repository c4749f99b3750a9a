#include <gtest/gtest.h>

#include <algorithm>

#include "ai/ai2.h"
#include "ai/ai_fixture.h"
#include "platform/log.h"
#include "platform/random.h"

namespace stackmate::test {
namespace {

bool Contains(const std::vector<Vec2i>& list, Vec2i s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

class SearchTest : public AiTest {
  protected:
    std::optional<PlannedMove> Search(AI2& ai, AiPosition& pos, int level) {
        ai.SetHost(&pos.host);
        pos.Feed(ai);
        return ai.BestDepthMove(AI2::MoveParams(pos.live.player, level, 0, *pos.board, pos.history,
                                                AI2::MAX_SCORE_VALUE, false));
    }
    // The evaluation of one move on a copy of the position's board view.
    PlannedMove Score(AI2& ai, AiPosition& pos, Vec2i from, Vec2i to, int level) {
        const BoardView& b = *pos.board;
        BoardView v = b.Clone();
        Piece* piece = b.table.GetPiece(from.x, from.y);
        Piece* other = v.MovePiece(piece, from, b.table.GetTowerTier(from.x, from.y), to);
        const DecisionInputs in = ai.PrepareInputs(b, piece->owner, level);
        return ai.CalculateMoveScore(b, v, piece, other, from, to, level, in,
                                     (piece->owner + 1) % 2);
    }
};

// White mates with the cannon on the last row: the white king covers the black king's other
// squares.
std::vector<Placed> MateInOne() {
    return {{KING, 0, 6, 1, 0}, {CANNON, 0, 2, 5, 0}, {KING, 1, 8, 0, 0}};
}

TEST_F(SearchTest, FindsAMateInOneAtEveryLevel) {
    for (const int level : {2, 3, 999}) {
        AiPosition pos(MateInOne(), 0);
        AI2 ai;
        const auto best = Search(ai, pos, level);
        ASSERT_TRUE(best.has_value()) << level;
        EXPECT_EQ(best->piece->type, CANNON) << level;
        EXPECT_EQ(best->position, (Vec2i{8, 5})) << level;
        EXPECT_TRUE(best->check);
        EXPECT_GE(best->score, AI2::MAX_SCORE_VALUE);
    }
}

TEST_F(SearchTest, CandidatesTheGameRefusesAreNeverChosen) {
    // A host whose live rules refuse the mating move and allow the reserve pawn on one square.
    struct Refusing : LiveAIHost {
        using LiveAIHost::LiveAIHost;
        std::vector<Vec2i> CalculateMoves(const Piece* piece) const override {
            auto moves = LiveAIHost::CalculateMoves(piece);
            moves.erase(std::remove(moves.begin(), moves.end(), Vec2i{8, 5}), moves.end());
            return moves;
        }
        std::vector<Vec2i> CalculateSpawnPositions(const Piece*) const override { return {{0, 8}}; }
    };
    AiPosition pos(MateInOne(), 0);
    pos.Reserve(0, PAWN, 1);
    Refusing host(
        pos.live, pos.reserves,
        {[&]() -> const BoardView& { return *pos.board; }, nullptr, nullptr, nullptr, nullptr});
    AI2 ai;
    pos.Feed(ai);
    ai.SetHost(&host);
    const auto best =
        ai.BestDepthMove(AI2::MoveParams(0, 3, 0, *pos.board, {}, AI2::MAX_SCORE_VALUE, false));
    ASSERT_TRUE(best.has_value());
    EXPECT_NE(best->position, (Vec2i{8, 5}));
    if (best->moveType == PlannedMove::RESERVE)
        EXPECT_EQ(best->position, (Vec2i{0, 8}));
    else
        EXPECT_TRUE(Contains(host.CalculateMoves(best->piece), best->position));
}

TEST_F(SearchTest, EqualScoresAreSettledByACoinFlip) {
    const std::vector<Placed> mirrored = {
        {KING, 0, 0, 4, 0}, {LIEUTENANT_GENERAL, 1, 2, 4, 0}, {KING, 1, 8, 4, 0}};
    {
        AiPosition pos(mirrored, 0);
        AI2 ai;
        ASSERT_EQ(Score(ai, pos, {0, 4}, {0, 5}, 3).score, Score(ai, pos, {0, 4}, {0, 3}, 3).score);
    }
    int later = 0;
    const int runs = 64;
    for (int seed = 1; seed <= runs; ++seed) {
        platform::Random::Shared().Seed(seed);
        AiPosition pos(mirrored, 0);
        AI2 ai;
        const auto best = Search(ai, pos, 3);
        ASSERT_TRUE(best.has_value());
        if (best->position == Vec2i{0, 3}) ++later;
    }
    EXPECT_GT(later, runs / 4);
    EXPECT_LT(later, runs * 3 / 4);
}

TEST_F(SearchTest, APieceThatCannotBeSavedIsSoldForItsBestCapture) {
    // The white spy on (4, 4) is attacked by a pawn and every square it can reach is covered;
    // taking the pawn on (5, 5) loses it too, but for something.
    AiPosition pos({{KING, 0, 0, 0, 0},
                    {SPY, 0, 4, 4, 0},
                    {PAWN, 1, 5, 4, 0},
                    {PAWN, 1, 5, 5, 0},
                    {PAWN, 1, 6, 5, 0},
                    {PAWN, 1, 6, 3, 0},
                    {PAWN, 1, 4, 5, 0},
                    {PAWN, 1, 4, 3, 0},
                    {KING, 1, 8, 8, 0}},
                   0);
    AI2 ai;
    const PlannedMove capture = Score(ai, pos, {4, 4}, {5, 5}, 3);
    const PlannedMove king = Score(ai, pos, {0, 0}, {1, 1}, 3);
    ASSERT_FALSE(capture.wasSafe);
    ASSERT_LT(capture.score, king.score);  // a plain comparison keeps a king move
    ASSERT_GT(capture.score + AI2::EVALUATION_BAD_MOVE, king.score);

    const auto best = Search(ai, pos, 3);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->piece->type, SPY);
    EXPECT_EQ(best->position, (Vec2i{5, 5}));
    EXPECT_EQ(best->score, capture.score + AI2::EVALUATION_BAD_MOVE);
}

TEST_F(SearchTest, ALosingSideRepeatsItsLoopMoveWhateverItScores) {
    // White has a bare king against king and two pawns (losing); both kings have shuttled
    // (0,0)-(0,1) and (8,8)-(8,7) twice, so the cycle's next own move is (0,0) -> (0,1).
    const std::vector<Placed> bare = {
        {KING, 0, 0, 0, 0}, {KING, 1, 8, 8, 0}, {PAWN, 1, 8, 0, 0}, {PAWN, 1, 8, 1, 0}};
    AiPosition pos(bare, 0);
    Piece* white = pos.At(0, 0);
    Piece* black = pos.At(8, 8);
    auto move = [](Piece* p, Vec3i from, Vec3i to) {
        return PlayerTurns(MOVE, p, from, to, nullptr, nullptr);
    };
    for (int i = 0; i < 4; ++i) {
        const bool back = i % 2 == 0;  // written newest first: the last turns came back
        pos.history.push_back(back ? move(black, {8, 7, 0}, {8, 8, 0})
                                   : move(black, {8, 8, 0}, {8, 7, 0}));
        pos.history.push_back(back ? move(white, {0, 1, 0}, {0, 0, 0})
                                   : move(white, {0, 0, 0}, {0, 1, 0}));
    }
    std::reverse(pos.history.begin(), pos.history.end());  // histories keep the newest last
    AI2 ai;
    ASSERT_TRUE(ai.IsLosing(*pos.board, 0, 1));
    ASSERT_TRUE(ai.CheckRepetition(pos.history));
    const int loopScore = Score(ai, pos, {0, 0}, {0, 1}, 3).score;
    int bestOther = -AI2::MAX_SCORE_VALUE;
    for (const Vec2i to : pos.board->GetPieceMoves({0, 0}))
        if (to != Vec2i{0, 1}) bestOther = std::max(bestOther, Score(ai, pos, {0, 0}, to, 3).score);
    ASSERT_GT(bestOther, loopScore);  // a plain comparison would not choose the loop move

    const auto looped = Search(ai, pos, 3);
    ASSERT_TRUE(looped.has_value());
    EXPECT_EQ(looped->position, (Vec2i{0, 1}));

    pos.history.clear();
    const auto free = Search(ai, pos, 3);
    ASSERT_TRUE(free.has_value());
    EXPECT_EQ(free->score, bestOther);
}

TEST_F(SearchTest, TheTutorShowsTheSameTipTwiceInATurnWithoutSearchingAgain) {
    AiPosition pos(MateInOne(), 0);
    AI2 ai(&pos.host);
    pos.Feed(ai);
    platform::LogCapture log;
    ASSERT_TRUE(ai.MakeMove(0, false, true, 999));
    ASSERT_TRUE(ai.MakeMove(0, false, true, 999));
    ASSERT_EQ(pos.messages.size(), 2u);
    EXPECT_EQ(pos.messages[0], pos.messages[1]);
    // One timing line, one search: routine, so at debug level and never an error.
    EXPECT_EQ(log.Count(platform::LogLevel::Debug, "AI level "), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    EXPECT_TRUE(pos.moves.empty());
    EXPECT_FALSE(ai.IsMovePending());

    ai.ResetTip();
    ASSERT_TRUE(ai.MakeMove(0, false, true, 999));
    EXPECT_EQ(log.Count(platform::LogLevel::Debug, "AI level "), 2u);
}

TEST_F(SearchTest, ACancelledDropGivesItsPieceBackToTheReserve) {
    // Only the reserve can move: the knight and the pawn cover every square of the king.
    AiPosition pos(
        {{KING, 0, 0, 0, 0}, {KNIGHT, 1, 2, 2, 0}, {PAWN, 1, 2, 1, 0}, {KING, 1, 8, 8, 0}}, 0);
    pos.Reserve(0, ARCHER, 1);
    AI2 ai(&pos.host);
    pos.Feed(ai);
    ASSERT_TRUE(ai.MakeMove(0, false, false, 3));
    ASSERT_EQ(ai.plannedMove->moveType, PlannedMove::RESERVE);
    EXPECT_EQ(pos.reserves[0].PiecesLeft(ARCHER), 0);
    ai.StopMove();
    EXPECT_EQ(pos.reserves[0].PiecesLeft(ARCHER), 1);
    engine.Advance(2.0);
    EXPECT_TRUE(pos.moves.empty());

    // The live piece comes from the reserve of the side asked for, whatever side the object
    // was last told it plays.
    pos.Reserve(1, ARCHER, 1);
    ai.SetPlayer(1);
    ASSERT_TRUE(ai.MakeMove(0, false, false, 3));
    ASSERT_EQ(ai.plannedMove->moveType, PlannedMove::RESERVE);
    EXPECT_EQ(ai.plannedMove->piece->owner, 0);
    EXPECT_EQ(pos.reserves[0].PiecesLeft(ARCHER), 0);
    EXPECT_EQ(pos.reserves[1].PiecesLeft(ARCHER), 1);
    ai.StopMove();
}

TEST_F(SearchTest, LevelOneUsesTheFirstGenerationAndAI3AlwaysSearchesAtLevelThree) {
    AiPosition pos(MateInOne(), 0);
    AI2 ai(&pos.host);
    pos.Feed(ai);
    platform::LogCapture log;
    ASSERT_TRUE(ai.MakeMove(0, false, false, 1));
    EXPECT_FALSE(ai.foundmove.has_value());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Debug, "level 999"));
    ai.StopMove();

    AI3 third(&pos.host);
    pos.Feed(third);
    ASSERT_TRUE(third.MakeMove(0, false, false, 1));
    EXPECT_TRUE(third.foundmove.has_value());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Debug, "level 3 "));
    EXPECT_EQ(third.plannedMove->position, (Vec2i{8, 5}));
    engine.Advance(1.0);
    ASSERT_EQ(pos.moves.size(), 1u);
    EXPECT_EQ(pos.moves[0].to, (Vec2i{8, 5}));
}

}  // namespace
}  // namespace stackmate::test
