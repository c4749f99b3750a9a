#include <gtest/gtest.h>

#include <algorithm>

#include "online/turn_payload.h"
#include "scenarios/game_fixture.h"
#include "scene/table.h"
#include "settings/game_settings.h"

namespace stackmate::test {
namespace {

class UndoAndTimers : public GameFixture {
  protected:
    int ReserveLeft(int side) const { return game->Reserve(side).PiecesLeft(); }
    // Sums the entries for types 1 to 12; index 0 is left out.
    int SetTotal() const {
        int total = 0;
        for (int type = 1; type < 13; ++type)
            total += set[type];
        return total;
    }
};

TEST_F(UndoAndTimers, AGameLostOnTimeCannotBeUndone) {
    StartGame({.gameTimer = 30, .animate = false});
    PlaceFirstOffered();  // player 1's king
    PlaceFirstOffered();  // player 0's king
    ASSERT_EQ(game->State(), PLACE_PIECES);
    ASSERT_EQ(game->Player(), 1);
    engine.Advance(31.0);
    ASSERT_EQ(game->State(), ENDED) << "player 1's clock ran out";
    ASSERT_EQ(game->EndReason(), OUT_OF_TIME);

    game->UndoButton();
    EXPECT_EQ(game->State(), ENDED) << "the time loss stands";
    EXPECT_EQ(game->Turns().size(), 2u);
    EXPECT_LE(game->Clock(1), 0.0f) << "the flagged side's clock stays run out";
    engine.Advance(5.0);
    EXPECT_EQ(game->State(), ENDED);
    ExpectConsistent();

    // A restart still starts a fresh game with both clocks full.
    game->Restart(false);
    EXPECT_EQ(game->State(), PLACE_KINGS);
    EXPECT_NEAR(game->Clock(0), 30.0f, 0.01f);
    EXPECT_NEAR(game->Clock(1), 30.0f, 0.01f);
}

// The computer plays side 1. Its stacking plan places at once; once the plan is done, the rest
// of its placement is a decision whose reserve piece is taken out at once and placed one
// second later.
TEST_F(UndoAndTimers, UndoDuringTheComputersDelayReturnsItsReservePiece) {
    StartGame({.mode = VERSUS_AI, .animate = false, .person = 0, .computer = true});
    ASSERT_EQ(game->Computer(1), computer.get());
    auto pending = [this] {
        return game->Player() == 1 && !game->Turns().empty() &&
               game->Turns().back().piece->owner == 0;
    };
    for (int guard = 0; guard < 40 && !pending(); ++guard) {
        ASSERT_EQ(game->Player(), 0);
        PlaceFirstOffered();
    }
    ASSERT_TRUE(pending());
    ASSERT_EQ(game->State(), PLACE_PIECES);
    const size_t turns = game->Turns().size();
    const int inReserve = SetTotal() - (game->PiecesCount()[1] - 1);  // the king is on the board
    EXPECT_EQ(ReserveLeft(1), inReserve - 1) << "the piece to place is out of the reserve";
    ExpectConsistent();
    engine.Advance(0.8);  // 0.9 s since the person's placement
    EXPECT_EQ(game->Turns().size(), turns) << "the answer came before the delay";

    game->Undo();
    EXPECT_EQ(ReserveLeft(1), inReserve) << "the pending piece is back";
    EXPECT_EQ(game->Turns().size(), turns - 1);
    EXPECT_EQ(game->State(), PLACE_PIECES);
    EXPECT_EQ(game->Player(), 0);
    ExpectConsistent();
    engine.Advance(2.0);
    EXPECT_EQ(game->Turns().size(), turns - 1) << "the cancelled answer came anyway";
    ExpectConsistent();
}

// From formations with the computer on side 0: it makes the first move of the game.
TEST_F(UndoAndTimers, UndoOfTheComputersFirstMoveLetsItMoveAgain) {
    StartGame(
        {.mode = VERSUS_AI, .formationType = 1, .animate = false, .person = 1, .computer = true});
    ASSERT_EQ(game->Computer(0), computer.get());
    engine.Advance(1.1);
    ASSERT_EQ(game->Turns().size(), 1u);
    ASSERT_EQ(game->Player(), 1);

    game->Undo();
    EXPECT_TRUE(game->Turns().empty());
    EXPECT_EQ(game->Player(), 0) << "the computer is to move again";
    ExpectConsistent();
    engine.Advance(1.1);
    ASSERT_EQ(game->Turns().size(), 1u);
    EXPECT_EQ(game->Turns().back().piece->owner, 0);
    EXPECT_EQ(game->Player(), 1);
    ExpectConsistent();
}

TEST_F(UndoAndTimers, RestartCancelsTheComputersPendingMove) {
    StartGame(
        {.mode = VERSUS_AI, .formationType = 1, .animate = false, .person = 0, .computer = true});
    Piece* piece = game->MovablePieces().front();
    const Vec2i from = game->Live().SquareOf(piece);
    const Vec2i to = game->CalculateMoves(piece).front();
    // The first touch selects the piece and the second plays it, which leaves the computer's
    // answer waiting.
    Touch(from);
    Touch(to);
    ASSERT_EQ(game->Turns().size(), 1u);
    ASSERT_EQ(game->Player(), 1);

    game->Restart(true);  // the same formations, the person to move
    ASSERT_EQ(game->Player(), 0);
    engine.Advance(2.0);
    EXPECT_TRUE(game->Turns().empty()) << "the old game's answer was played in the new one";
    ExpectConsistent();
}

// The online match as the controller sees it: only its room and role matter here.
class FakeOnlineMatch : public OnlineMatch {
  public:
    FakeOnlineMatch(bool privateRoom, bool spectator)
        : privateRoom_(privateRoom), spectator_(spectator) {}
    void StartGame(bool) override { ++starts; }
    // As the online client does: the controller's send of its newest turn.
    void MakeMove() override {
        if (controller != nullptr) controller->MULTIPLAYER_MakeMove();
    }
    void MakeNextMove(int) override {}
    void CancelGame() override {}
    void QuickMatch() override {}
    bool VoteRematch() override { return false; }
    bool IsSpectator() const override { return spectator_; }
    bool IsPrivateRoom() const override { return privateRoom_; }
    int PlayerId() const override { return 0; }
    std::string PlayerName(int) const override { return ""; }
    void SendTurn(const PlayerTurns& turn) override { sent.push_back(FormatTurnPayload(turn)); }
    int starts = 0;
    GameManager* controller = nullptr;
    std::vector<std::string> sent;  // the turns' payloads, in the order they were sent

  private:
    bool privateRoom_, spectator_;
};

TEST_F(UndoAndTimers, OnlineMoveClockRunsOnlyInAPublicGameThatIsPlayed) {
    struct Case {
        bool privateRoom, spectator, clock;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false},
                         Case{false, true, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "private " << c.privateRoom << ", spectator " << c.spectator);
        FakeOnlineMatch match(c.privateRoom, c.spectator);
        GameSettings::instance->gamemode = ONLINE;
        GameManager online;  // no other controller exists in this test
        online.SetOnlineMatch(&match);
        online.Start();
        EXPECT_EQ(match.starts, 1) << "the online start takes over";
        online.OnGameStarted(false);
        EXPECT_EQ(online.OnlineMoveClockRuns(), c.clock);
        EXPECT_EQ(online.Game().MULTIPLAYER_timeLeft, c.clock ? 60.0f : 0.0f);
    }
}

// The side that places last moves first (white): its last placement and its first free move
// follow each other, and both reach the server, once each and in order, however soon the
// move comes after the placement.
TEST_F(UndoAndTimers, AnOnlineSideSendsEachOfItsTurnsOnceAndInOrder) {
    FakeOnlineMatch match(false, false);
    StartGame({.mode = ONLINE, .animate = false, .beforeStart = [&match, this] {
                   game->SetOnlineMatch(&match);
                   match.controller = game;
               }});
    game->MULTIPLAYER_StartGame(false);
    ASSERT_EQ(game->MultiplayerId(), 0);
    // The remote side (black, placing first) through the relay: its first kind left, on the
    // first square the rules offer (or, where they list the forbidden ones, a free home square).
    const auto remotePlacement = [this]() -> std::string {
        const auto& reserve = game->Reserve(1).unassigned;
        for (int type = 0; type < static_cast<int>(reserve.size()); ++type) {
            if (reserve[type].empty()) continue;
            const std::vector<Vec2i> squares = game->CalculateSpawnPositions(reserve[type].front());
            const auto listed = [&squares](Vec2i s) {
                return std::find(squares.begin(), squares.end(), s) != squares.end();
            };
            Vec2i square{-1, -1};
            if (!listed({-1, -1}) && !squares.empty()) square = squares.front();
            for (int x = 8; listed({-1, -1}) && square.x < 0 && x >= 6; --x)
                for (int y = 0; y < 9 && square.x < 0; ++y)
                    if (!listed({x, y}) && game->GetPiece({x, y}) == nullptr) square = {x, y};
            if (square.x < 0) continue;
            return "0 " + std::to_string(type) + " " + std::to_string(square.x) + " " +
                   std::to_string(square.y);
        }
        return "";
    };
    std::vector<std::string> own;
    for (int guard = 0; guard < 80 && game->State() != FREE_MOVES; ++guard) {
        if (game->Player() == 1) {
            const std::string turn = remotePlacement();
            ASSERT_FALSE(turn.empty());
            game->MULTIPLAYER_GetMove(turn);
            continue;
        }
        PlaceFirstOffered();
        own.push_back(FormatTurnPayload(game->Turns().back()));
        // The remote side's answers give the local sends their time, but not the last one.
        if (game->State() != FREE_MOVES) engine.Advance(3.5);
    }
    ASSERT_EQ(game->State(), FREE_MOVES);
    ASSERT_EQ(game->Player(), 0) << "white places last and moves first";
    Piece* piece = game->MovablePieces().front();
    MoveByTouches(game->Live().SquareOf(piece), game->CalculateMoves(piece).front());
    own.push_back(FormatTurnPayload(game->Turns().back()));
    engine.Advance(3.5);
    EXPECT_EQ(match.sent, own);
}

}  // namespace
}  // namespace stackmate::test
