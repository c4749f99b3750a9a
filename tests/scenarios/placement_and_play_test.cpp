/*
 * Drives whole games through touches and the manually advanced clock, from king placement over
 * piece placement to free moves, undo, restart and loss on time. Most tests start a game, let the
 * fixture place or move pieces, then compare state, side to move and turn count, with
 * ExpectConsistent checking the game between steps. Placements count as turns, so a hand-placed
 * game enters free play with 52 turns on record. A few tests call MovePiece directly to see that
 * the game itself refuses a move.
 */
#include <gtest/gtest.h>

#include "scenarios/game_fixture.h"
#include "scenarios/game_test_access.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "settings/language.h"

namespace stackmate::test {
namespace {

class PlacementScenario : public GameFixture {};

// The first piece of the side to move that has a target, and that target.
std::pair<Vec2i, Vec2i> FirstMove(GameManager& game) {
    for (Piece* piece : game.MovablePieces()) {
        const auto targets = game.CalculateMoves(piece);
        if (!targets.empty()) return {game.Live().SquareOf(piece), targets.front()};
    }
    // A pair of (-1, -1) means that no piece has a target; callers can tell by a negative from.x.
    return {{-1, -1}, {-1, -1}};
}

TEST_F(PlacementScenario, EmptyBoardToFreeMovesByTouches) {
    StartGame({});
    ASSERT_EQ(game->State(), PLACE_KINGS);
    ASSERT_EQ(game->Player(), 1);
    // The king is already in hand when the phase opens, so the first placement needs no press on
    // the reserve.
    ASSERT_NE(parts.table->selected, nullptr);
    EXPECT_EQ(parts.table->selected->type, KING);
    EXPECT_EQ(parts.table->selected->owner, 1);

    PlaceFirstOffered();  // player 1's king
    EXPECT_EQ(game->Player(), 0);
    PlaceFirstOffered();  // player 0's king
    EXPECT_EQ(game->State(), PLACE_PIECES);
    EXPECT_EQ(game->Player(), 1) << "player 1 places first again after the kings";
    ExpectConsistent();

    PlaceAllByTouches();
    ASSERT_EQ(game->State(), FREE_MOVES);
    EXPECT_EQ(game->PiecesCount(), (std::array<int, 2>{26, 26}));
    EXPECT_EQ(game->Turns().back().piece->owner, 0) << "player 0 placed last";
    EXPECT_EQ(game->Player(), 0);

    // Player 0's first free move directly follows its last placement and is accepted.
    const auto [from, to] = FirstMove(*game);
    ASSERT_GE(from.x, 0);
    MoveByTouches(from, to);
    // 26 placements for each side make 52 turns, and the free move is the 53rd.
    EXPECT_EQ(game->Turns().size(), 53u);
    EXPECT_EQ(game->Player(), 1);
    ExpectConsistent();

    // Undo the free move and the 52nd placement: the placement phase reopens for player 0.
    game->Undo();
    ExpectConsistent();
    EXPECT_EQ(game->State(), FREE_MOVES);
    EXPECT_EQ(game->Player(), 0);
    // This takes the count from 52 to 51, so one piece is unplaced again and its owner, player 0,
    // has to place it. The next placement restores 52 and with it the free moves.
    game->Undo();
    ExpectConsistent();
    EXPECT_EQ(game->State(), PLACE_PIECES);
    EXPECT_EQ(game->Player(), 0);
    PlaceFirstOffered();
    EXPECT_EQ(game->State(), FREE_MOVES);
    const auto [from2, to2] = FirstMove(*game);
    MoveByTouches(from2, to2);
    EXPECT_EQ(game->Turns().size(), 53u) << "the first free move after the re-placement";
    ExpectConsistent();
}

// One press on another reserve kind switches to it; a press on the kind in hand puts it back.
TEST_F(PlacementScenario, OnePressSwitchesTheReserveKind) {
    StartGame({});
    PlaceFirstOffered();  // player 1's king
    PlaceFirstOffered();  // player 0's king
    ASSERT_EQ(game->State(), PLACE_PIECES);
    const int side = game->Player();
    const int inReserve = game->Reserve(side).PiecesLeft();
    // PAWN comes round again at the end to show that a kind put back can be picked once more, and
    // it is the kind left in hand for the press after the loop.
    for (PIECE_TYPE type : {PAWN, SPY, FORTRESS, PAWN}) {
        SCOPED_TRACE(type);
        PickReserve(side, type);
        ASSERT_NE(parts.table->selected, nullptr);
        EXPECT_EQ(parts.table->selected->type, type);
        // If a switch failed to return the previous kind, the count would fall with every press:
        // inReserve - 2 at SPY, inReserve - 3 at FORTRESS.
        EXPECT_EQ(game->Reserve(side).PiecesLeft(), inReserve - 1) << "only the kind in hand";
        ExpectConsistent();
    }
    PickReserve(side, PAWN);
    EXPECT_EQ(parts.table->selected, nullptr);
    EXPECT_EQ(game->Reserve(side).PiecesLeft(), inReserve);

    PickReserve(side, SPY);
    const Vec2i square = PlaceFirstOffered();
    EXPECT_EQ(game->Turns().back().piece->type, SPY);
    EXPECT_EQ(game->Live().SquareOf(game->Turns().back().piece), square);
    ExpectConsistent();
}

// A whole game by touches and the manual clock: the placement from the empty board, a few
// free moves with their animations, and the loss on time of the side to move.
TEST_F(PlacementScenario, CompleteGameFromTheEmptyBoardEndsOnTime) {
    StartGame({.gameTimer = 120});
    PlaceAllByTouches();
    ASSERT_EQ(game->State(), FREE_MOVES);
    // Four moves are two for each side, so player 0 is to move again afterwards and it is its
    // clock that runs out.
    for (int turn = 0; turn < 4; ++turn) {
        const auto [from, to] = FirstMove(*game);
        ASSERT_GE(from.x, 0) << "no move in turn " << turn;
        MoveByTouches(from, to);
        ASSERT_EQ(game->Turns().size(), 53u + turn);
        ExpectConsistent();
    }
    ASSERT_EQ(game->Player(), 0);
    // The moves have already used up clock time, so the remainder is read here rather than taken
    // as 120; one second more carries it past zero.
    engine.Advance(game->Clock(0) + 1.0);
    EXPECT_EQ(game->State(), ENDED);
    EXPECT_TRUE(parts.ui->menuActive);
    ASSERT_NE(parts.ui->TEXT_MenuTitle, nullptr);
    EXPECT_EQ(parts.ui->TEXT_MenuTitle->label->text, Language::Message(Language::TIMER_ENDED));
    EXPECT_EQ(parts.ui->TEXT_MenuDescription->label->text,
              Language::Message(Language::GAME_CONCLUDED1) + parts.ui->GetPlayerName(1) + " " +
                  Language::Message(Language::HAS_WON))
        << "the side not to move wins";
    EXPECT_GT(game->Clock(1), 0.0f);
    ExpectConsistent();
}

TEST_F(PlacementScenario, RefusedMovesChangeNothing) {
    StartGame({.formationType = 1});
    ASSERT_EQ(game->State(), FREE_MOVES);
    ASSERT_EQ(game->Player(), 0);
    const size_t turns = game->Turns().size();
    Piece* mover = game->MovablePieces().front();
    const Vec3i before = game->Live().PositionOf(mover);
    const Vec2i enemyKing = game->Live().KingSquare(1);

    struct Case {
        const char* what;
        Vec2i target;
    };
    // Squares run from 0 to 8 on this board, so x = 9 is the first one beyond the edge.
    for (const Case& c : {Case{"off the board", {9, 0}}, Case{"onto a king", enemyKing},
                          Case{"off the board, negative", {-1, 3}}}) {
        // Cleared before each call, so that the check of IsPieceMoving below speaks for this case
        // alone.
        GameManagerTestAccess::SetPieceMoving(*game, false);
        game->MovePiece(mover, c.target, true);
        EXPECT_EQ(game->Turns().size(), turns) << c.what;
        // The position includes the tier, so a piece put back at another height in its tower would
        // show too.
        EXPECT_EQ(game->Live().PositionOf(mover), before) << c.what;
        EXPECT_FALSE(game->IsPieceMoving()) << c.what;
    }
    // A full own tower: build one from three pieces of player 0 on an empty square.
    Vec2i empty{-1, -1};
    // Looks along x = 4 and stops at the first empty square; if all nine are taken, empty.x stays
    // -1 and the assertion ends the test.
    for (int y = 0; y < 9 && empty.x < 0; ++y)
        if (!game->IsPiece(Vec2i{4, y})) empty = {4, y};
    ASSERT_GE(empty.x, 0);
    for (PIECE_TYPE type : {PAWN, PAWN, PAWN}) {
        // Put gives null when it cannot supply the piece. A knight is tried next, and a second
        // null skips the rest of the test, because a tower of fewer than three is not full.
        Piece* p = Put(0, type, empty);
        if (p == nullptr) p = Put(0, KNIGHT, empty);
        if (p == nullptr) GTEST_SKIP() << "the piece set leaves no spare pieces";
    }
    game->MovePiece(mover, empty, true);
    EXPECT_EQ(game->Turns().size(), turns) << "onto a full own tower";
    EXPECT_FALSE(game->IsPieceMoving());
    ExpectConsistent(false);  // the tower was built outside the turn cycle
}

TEST_F(PlacementScenario, SecondMoveOfTheSameSideIsRefused) {
    StartGame({.formationType = 1, .animate = false});
    const auto [from, to] = FirstMove(*game);
    MoveByTouches(from, to);
    ASSERT_EQ(game->Player(), 1);
    const size_t turns = game->Turns().size();
    // Player 1 is to move now, so to2 is a target of one of its pieces, while the piece tried
    // below belongs to player 0.
    const auto [from2, to2] = FirstMove(*game);
    (void)from2;
    Piece* again = game->GetPiece(to);
    game->MovePiece(again, to2, true);  // player 0 again, as a late computer answer would
    EXPECT_EQ(game->Turns().size(), turns);
    ExpectConsistent();
}

TEST_F(PlacementScenario, RestartKeepsHandPlacedFormations) {
    StartGame({.animate = false});
    PlaceAllByTouches();
    // Recorded before the free move, which changes the board. Keeping the pointers as well as the
    // positions checks that the restart returns the very same piece to each square and tier.
    std::vector<std::pair<Piece*, Vec3i>> placed;
    for (Piece* p : game->Pieces(PieceContainer::BOARD))
        placed.emplace_back(p, game->Live().PositionOf(p));
    const auto [from, to] = FirstMove(*game);
    MoveByTouches(from, to);

    // Keeping the formation drops only the free move: the count goes from 53 back to the 52
    // placements, and player 0 opens again.
    game->Restart(true);
    ExpectConsistent();
    EXPECT_EQ(game->State(), FREE_MOVES);
    EXPECT_EQ(game->Player(), 0);
    EXPECT_EQ(game->Turns().size(), 52u);
    for (const auto& [piece, pos] : placed)
        EXPECT_EQ(game->Live().PositionOf(piece), pos);
    const auto [from2, to2] = FirstMove(*game);
    MoveByTouches(from2, to2);
    EXPECT_EQ(game->Turns().size(), 53u) << "player 0's first move after the restart";

    // Without keeping it, a hand-placed game starts over at the kings with an empty board and no
    // turns.
    game->Restart(false);
    ExpectConsistent();
    EXPECT_EQ(game->State(), PLACE_KINGS);
    EXPECT_TRUE(game->Pieces(PieceContainer::BOARD).empty());
    EXPECT_TRUE(game->Turns().empty());
}

TEST_F(PlacementScenario, GeneratedFormations) {
    for (int round = 0; round < 20; ++round) {
        // Only the first round creates the game. Later rounds restart it, and with this formation
        // type Restart(false) leads straight to free moves instead of back to placing kings.
        if (game == nullptr)
            StartGame({.formationType = 1, .animate = false});
        else
            game->Restart(false);
        ExpectConsistent();
        ASSERT_EQ(game->State(), FREE_MOVES);
        EXPECT_EQ(game->Player(), 0);
        for (int side = 0; side < 2; ++side) {
            const Vec2i king = game->Live().KingSquare(side);
            // Each king stands on one of its side's two outermost rows: x of 0 or 1 for player 0,
            // 7 or 8 for player 1.
            EXPECT_TRUE(side == 0 ? (king.x == 0 || king.x == 1) : (king.x == 7 || king.x == 8))
                << king.x;
            EXPECT_LE(game->PiecesCount()[side], 26);
            int fortresses = 0;
            for (const PlayerTurns& t : game->StartingFormation(side)) {
                // Tiers count from 0, so a limit of 2 allows towers of three pieces.
                EXPECT_LE(t.originalPos.z, 2);
                if (t.piece->type == FORTRESS) {
                    EXPECT_EQ(t.originalPos.x, side == 0 ? 1 : 7);
                    ++fortresses;
                }
            }
            // The piece set caps the number: with one fortress in the set one is expected, with
            // three still only two.
            EXPECT_EQ(fortresses, std::min(2, set[FORTRESS]));
        }
    }
}

TEST_F(PlacementScenario, ClocksWithIncrementAndTimeLoss) {
    StartGame({.formationType = 1, .gameTimer = 300, .playerTimer = 5, .animate = false});
    engine.Advance(10.0);
    const auto [from, to] = FirstMove(*game);
    MoveByTouches(from, to);  // moves at once; the 6 s of MoveByTouches run on player 1's clock
    // Player 0 has 300 - 10 + 5 = 295 s, the increment being added for its finished move. Player 1
    // has 300 - 6 = 294 s and no increment yet.
    EXPECT_NEAR(game->Clock(0), 295.0f, 0.1f);
    EXPECT_NEAR(game->Clock(1), 294.0f, 0.1f);
    // 300 s exceed the 294 s left to player 1, while player 0's clock stands still.
    engine.Advance(300.0);
    EXPECT_EQ(game->State(), ENDED);
    EXPECT_LE(game->Clock(1), 0.0f);
    EXPECT_GT(game->Clock(0), 0.0f) << "the side not to move keeps its time";
}

}  // namespace
}  // namespace stackmate::test
