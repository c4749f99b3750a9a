#include <gtest/gtest.h>

#include "game/table.h"
#include "scenarios/game_fixture.h"

namespace stackmate::test {
namespace {

class UndoAndTimers : public GameFixture {
  protected:
    int ReserveLeft(int side) const { return game->unassignedPieces[side].PiecesLeft(); }
    int SetTotal() const {
        int total = 0;
        for (int type = 1; type < 13; ++type)
            total += set[type];
        return total;
    }
};

TEST_F(UndoAndTimers, UndoOfAGameLostOnTimeDuringPlacementGoesBackToPlacing) {
    StartGame({.gameTimer = 30, .animate = false});
    PlaceFirstOffered();  // player 1's king
    PlaceFirstOffered();  // player 0's king
    ASSERT_EQ(game->game_state, PLACE_PIECES);
    ASSERT_EQ(game->player, 1);
    engine.Advance(31.0);
    ASSERT_EQ(game->game_state, ENDED) << "player 1's clock ran out";

    game->Undo();  // takes back player 0's king
    EXPECT_EQ(game->game_state, PLACE_KINGS);
    EXPECT_EQ(game->player, 0);
    ASSERT_NE(parts.table->selected, nullptr);
    EXPECT_EQ(parts.table->selected->type, KING) << "player 0 must place its king again";
    EXPECT_NEAR(game->timers[0], 30.0f, 0.01f);
    EXPECT_GT(game->timers[1], 29.0f) << "player 1's clock as recorded after its king";
    ExpectConsistent();
    PlaceFirstOffered();
    EXPECT_EQ(game->game_state, PLACE_PIECES);
    ExpectConsistent();
}

// The computer plays side 1. Its stacking plan places at once; once the plan is done, the rest
// of its placement is a decision whose reserve piece is taken out at once and placed one
// second later.
TEST_F(UndoAndTimers, UndoDuringTheComputersDelayReturnsItsReservePiece) {
    StartGame({.mode = VERSUS_AI, .animate = false, .person = 0, .computer = true});
    ASSERT_EQ(game->CPU[1], computer.get());
    auto pending = [this] {
        return game->player == 1 && !game->playerTurns.empty() &&
               game->playerTurns.back().piece->owner == 0;
    };
    for (int guard = 0; guard < 40 && !pending(); ++guard) {
        ASSERT_EQ(game->player, 0);
        PlaceFirstOffered();
    }
    ASSERT_TRUE(pending());
    ASSERT_EQ(game->game_state, PLACE_PIECES);
    const size_t turns = game->playerTurns.size();
    const int inReserve = SetTotal() - (game->piecesCount[1] - 1);  // the king is on the board
    EXPECT_EQ(ReserveLeft(1), inReserve - 1) << "the piece to place is out of the reserve";
    ExpectConsistent();
    engine.Advance(0.8);  // 0.9 s since the person's placement
    EXPECT_EQ(game->playerTurns.size(), turns) << "the answer came before the delay";

    game->Undo();
    EXPECT_EQ(ReserveLeft(1), inReserve) << "the pending piece is back";
    EXPECT_EQ(game->playerTurns.size(), turns - 1);
    EXPECT_EQ(game->game_state, PLACE_PIECES);
    EXPECT_EQ(game->player, 0);
    ExpectConsistent();
    engine.Advance(2.0);
    EXPECT_EQ(game->playerTurns.size(), turns - 1) << "the cancelled answer came anyway";
    ExpectConsistent();
}

// From formations with the computer on side 0: it makes the first move of the game.
TEST_F(UndoAndTimers, UndoOfTheComputersFirstMoveLetsItMoveAgain) {
    StartGame({.mode = VERSUS_AI, .formationType = 1, .animate = false, .person = 1,
               .computer = true});
    ASSERT_EQ(game->CPU[0], computer.get());
    engine.Advance(1.1);
    ASSERT_EQ(game->playerTurns.size(), 1u);
    ASSERT_EQ(game->player, 1);

    game->Undo();
    EXPECT_TRUE(game->playerTurns.empty());
    EXPECT_EQ(game->player, 0) << "the computer is to move again";
    ExpectConsistent();
    engine.Advance(1.1);
    ASSERT_EQ(game->playerTurns.size(), 1u);
    EXPECT_EQ(game->playerTurns.back().piece->owner, 0);
    EXPECT_EQ(game->player, 1);
    ExpectConsistent();
}

TEST_F(UndoAndTimers, RestartCancelsTheComputersPendingMove) {
    StartGame({.mode = VERSUS_AI, .formationType = 1, .animate = false, .person = 0,
               .computer = true});
    Piece* piece = game->movablePieces.front();
    const Vec2i from = LivePosition::SquareOf(piece);
    const Vec2i to = game->CalculateMoves(piece).front();
    Touch(from);
    Touch(to);
    ASSERT_EQ(game->playerTurns.size(), 1u);
    ASSERT_EQ(game->player, 1);

    game->Restart(true);  // the same formations, the person to move
    ASSERT_EQ(game->player, 0);
    engine.Advance(2.0);
    EXPECT_TRUE(game->playerTurns.empty()) << "the old game's answer was played in the new one";
    ExpectConsistent();
}

}  // namespace
}  // namespace stackmate::test
