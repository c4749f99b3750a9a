// stackmate-server as a separate process on loopback, driven by a client that speaks the wire
// protocol alone: matchmaking, refereeing, rooms, reconnects, spectators and the limits.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <thread>

#include "server/wire_game.h"
#include "support/online/server_process.h"

namespace stackmate::test {
namespace {

using namespace std::chrono_literals;

class ServerProtocol : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.Started()); }

    std::unique_ptr<WireClient> Player(const std::string& name) {
        return GreetedClient(server_.Port(), name);
    }

    Match Pair(const std::string& secret = "") { return PairPlayers(server_.Port(), secret); }
    static void Play(Match& m, int seat, const std::string& turn) { PlayTurn(m, seat, turn); }

    ServerProcess server_{{"--seat-hold", "2", "--move-limit", "2"}};
};

TEST_F(ServerProtocol, HelloAnswersByVersionAndRefusesWhatComesOutOfPlace) {
    struct Case {
        std::vector<std::string> sent;
        std::string answer;
        bool closed;
    };
    const std::vector<Case> cases = {
        {{"0 7 Ann Lee"}, "3 1", false},
        {{"0 6 Ann"}, "3 0", true},
        {{"0 8 Ann"}, "3 2", true},
        {{"1 0"}, "8", true},              // a match before the hello
        {{"2 0 0 4 0"}, "8", true},        // a relay before the hello
        {{"hello"}, "8", true},            // not a message
        {{"0 seven Ann"}, "8", true},      // a version that is no number
        {{"0 7 Ann", "6 3"}, "8", true},   // a spectator's count from a player
        {{"0 7 Ann", "1 3"}, "8", true},   // no such variant
        {{"0 7 Ann", "3 0 "}, "8", true},  // an empty room name
        {{"0 7 Ann", "3 0 " + std::string(33, 'x')}, "8", true},
        {{std::string(1100, '0')}, "8", true},  // a frame over 1 KiB
    };
    for (const Case& c : cases) {
        WireClient client(server_.Port());
        ASSERT_TRUE(client.Connected());
        std::string last;
        for (const std::string& text : c.sent) {
            client.Send(text);
            last = client.Receive(2s).value_or("(nothing)");
        }
        const std::string context = c.sent.back().substr(0, 40);
        EXPECT_EQ(last, c.answer) << context;
        if (c.closed)
            EXPECT_TRUE(client.ClosedByServer(2s)) << context;
        else
            EXPECT_FALSE(client.ClosedByServer(300ms)) << context;
    }
}

TEST_F(ServerProtocol, NamesAreCleanedBeforeTheOpponentSeesThem) {
    auto a = Player("<b>Zed</b>");
    auto b = Player("   ");
    a->Send("3 1 names");
    b->Send("3 1 names");
    const auto seenByA = Fields(a->Receive().value_or(""));
    const auto seenByB = Fields(b->Receive().value_or(""));
    ASSERT_EQ(seenByA.size(), 4u);
    ASSERT_EQ(seenByB.size(), 4u);
    EXPECT_EQ(seenByA[2], "Player");
    EXPECT_EQ(seenByB[2], "bZed/b");
}

TEST_F(ServerProtocol, RelaysOnlyLegalTurnsInTurnAndClosesACheater) {
    struct Case {
        std::string turn;
        int seat;
    };
    // After the first turn (player 1's king), each of these is refused.
    const std::vector<Case> cheats = {
        {"0 0 7 5", FIRST},     // player 1 again: not its turn
        {"0 0 7 2", SECOND},    // player 0's king in the enemy's home rows
        {"1 7 4 6 4", SECOND},  // a board move during the placement (of the enemy king)
        {"0 1 1 0", SECOND},    // a pawn before the king
        {"0 0 1", SECOND},      // a field short
        {"9 x", SECOND},        // no such turn
    };
    for (const Case& c : cheats) {
        Match m = Pair();
        ASSERT_FALSE(m.roomid.empty());
        Play(m, FIRST, OPENING[0]);
        m.seat[c.seat]->Send("2 " + c.turn);
        EXPECT_EQ(m.seat[c.seat]->Receive(), "8") << c.turn;
        EXPECT_TRUE(m.seat[c.seat]->ClosedByServer()) << c.turn;
        // The cheat is never relayed: the opponent of a public match is told it left.
        EXPECT_EQ(m.seat[1 - c.seat]->Receive(), "2") << c.turn;
    }
}

TEST_F(ServerProtocol, QuickMatchPairsByVariantAndAQueuedPlayerWhoLeavesIsForgotten) {
    auto gone = Player("Gone");
    gone->Send("1 2");
    std::this_thread::sleep_for(50ms);
    gone->Close();
    auto other = Player("Other");
    other->Send("1 1");  // another variant's queue: no pairing with the next one
    std::this_thread::sleep_for(50ms);
    auto a = Player("Ann");
    auto b = Player("Bob");
    a->Send("1 2");
    std::this_thread::sleep_for(50ms);
    b->Send("1 2");
    const auto found = Fields(a->Receive().value_or(""));
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[2], "Bob");
    EXPECT_EQ(Fields(b->Receive().value_or("")).at(2), "Ann");
    EXPECT_FALSE(other->Receive(300ms)) << "still waiting in its own queue";
}

TEST_F(ServerProtocol, AFullPrivateRoomAndAMissingRoomAnswerFive) {
    Match m = Pair("full");
    ASSERT_FALSE(m.roomid.empty());
    auto third = Player("Cid");
    third->Send("3 0 full");
    EXPECT_EQ(third->Receive(), "5");
    EXPECT_TRUE(third->ClosedByServer());

    const std::vector<std::string> refused = {"5 nosuchroom", "4 " + m.roomid + " wrong 0",
                                              "4 0123456789abcdef0123456789abcdef full 0"};
    for (const std::string& text : refused) {
        WireClient client(server_.Port());
        client.Send(text);
        EXPECT_EQ(client.Receive(), "5") << text;
        EXPECT_TRUE(client.ClosedByServer()) << text;
    }
}

TEST_F(ServerProtocol, ADroppedPrivateSeatIsRetakenWithNoTurnLostEitherWay) {
    Match m = Pair("resume");
    ASSERT_FALSE(m.roomid.empty());
    Play(m, FIRST, OPENING[0]);
    // The second player drops; the first one's turn reaches the server meanwhile and is
    // kept for it.
    m.seat[SECOND]->Send("2 " + OPENING[1]);
    EXPECT_EQ(m.seat[FIRST]->Receive(), "1 " + OPENING[1]);
    m.seat[SECOND]->Close();
    std::this_thread::sleep_for(100ms);
    m.seat[FIRST]->Send("2 " + OPENING[2]);
    auto second = std::make_unique<WireClient>(server_.Port());
    second->Send("4 " + m.roomid + " resume 2");
    EXPECT_EQ(second->Receive(), "1 " + OPENING[2]);
    // The second player drops again, having made a turn the server never got: told to resend
    // it, it is relayed.
    second->Close();
    std::this_thread::sleep_for(100ms);
    second = std::make_unique<WireClient>(server_.Port());
    second->Send("4 " + m.roomid + " resume 4");
    EXPECT_EQ(second->Receive(), "4");
    second->Send("2 " + OPENING[3]);
    EXPECT_EQ(m.seat[FIRST]->Receive(), "1 " + OPENING[3]);
    auto& first = m.seat[FIRST];

    // A seat not retaken in time (2 s here) is given up: the opponent is told.
    first->Close();
    EXPECT_EQ(second->Receive(4s), "2");
    auto late = std::make_unique<WireClient>(server_.Port());
    late->Send("4 " + m.roomid + " resume 4");
    EXPECT_EQ(late->Receive(), "5");
}

TEST_F(ServerProtocol, WhenBothPlayersDroppedEachRetakesItsOwnSeat) {
    Match m = Pair("both");
    ASSERT_FALSE(m.roomid.empty());
    Play(m, FIRST, OPENING[0]);
    Play(m, SECOND, OPENING[1]);
    Play(m, FIRST, OPENING[2]);
    m.seat[FIRST]->Close();
    std::this_thread::sleep_for(100ms);
    m.seat[SECOND]->Send("2 " + OPENING[3]);  // made while the first player is away
    std::this_thread::sleep_for(100ms);
    m.seat[SECOND]->Close();
    std::this_thread::sleep_for(100ms);
    // The first player lacks the fourth turn: it is the opponent's, so the seat is the first's.
    WireClient first(server_.Port());
    first.Send("4 " + m.roomid + " both 3");
    EXPECT_EQ(first.Receive(), "1 " + OPENING[3]);
    WireClient second(server_.Port());
    second.Send("4 " + m.roomid + " both 4");
    std::this_thread::sleep_for(100ms);
    // The fifth turn is the first player's, from its own seat; the second, up to date, gets
    // nothing before it.
    first.Send("2 0 1 7 1");
    EXPECT_EQ(second.Receive(), "1 0 1 7 1");
}

TEST_F(ServerProtocol, ASpectatorJoiningLateGetsTheSnapshotThenTheMissedAndLiveTurns) {
    Match m = Pair("watch");
    ASSERT_FALSE(m.roomid.empty());
    Play(m, FIRST, OPENING[0]);
    Play(m, SECOND, OPENING[1]);
    WireClient watcher(server_.Port());
    watcher.Send("5 watch");
    const std::string snapshot = watcher.Receive().value_or("");
    const bool annFirst = Fields(snapshot).size() > 2 && snapshot.find("\nAnn\n") < 6;
    const std::string names = annFirst ? "\nAnn\nBob\n" : "\nBob\nAnn\n";
    EXPECT_EQ(snapshot, "6 0 " + names + OPENING[0] + "\n" + OPENING[1]);
    // The watcher and both players learn that one watches.
    EXPECT_EQ(watcher.Receive(), "20 1");
    EXPECT_EQ(m.seat[FIRST]->Receive(), "20 1");
    EXPECT_EQ(m.seat[SECOND]->Receive(), "20 1");
    Play(m, FIRST, OPENING[2]);  // made while the watcher replays
    watcher.Send("6 2");
    EXPECT_EQ(watcher.Receive(), "1 " + OPENING[2]);
    Play(m, SECOND, OPENING[3]);
    EXPECT_EQ(watcher.Receive(), "1 " + OPENING[3]);
    EXPECT_NE(HttpGet(server_.Port(), "/metrics").find("\nstackmate_spectators 1\n"),
              std::string::npos);
}

TEST_F(ServerProtocol, ARematchNeedsBothVotesAndStartsANewRefereedGame) {
    Match m = Pair("again");
    ASSERT_FALSE(m.roomid.empty());
    Play(m, FIRST, OPENING[0]);
    Play(m, SECOND, OPENING[1]);
    Play(m, FIRST, "3");  // a vote during the game concedes it
    m.seat[FIRST]->Send("2 " + OPENING[2]);
    EXPECT_EQ(m.seat[FIRST]->Receive(), "8") << "no turn after the vote ended the game";

    Match r = Pair("again2");
    ASSERT_FALSE(r.roomid.empty());
    Play(r, FIRST, OPENING[0]);
    Play(r, 1, "3");
    Play(r, 0, "3");
    r.seat[0]->Send("7 ");
    Play(r, FIRST, OPENING[0]);  // the new game opens with the first king again
    Play(r, SECOND, OPENING[1]);
}

TEST_F(ServerProtocol, ARestartWithoutBothVotesIsRefused) {
    Match m = Pair("novote");
    ASSERT_FALSE(m.roomid.empty());
    Play(m, 1, "3");
    m.seat[0]->Send("7 ");
    EXPECT_EQ(m.seat[0]->Receive(), "8");
    EXPECT_TRUE(m.seat[0]->ClosedByServer());
}

TEST_F(ServerProtocol, APublicPlayerWhoLetsTheMoveClockRunOutLoses) {
    Match m = Pair();
    ASSERT_FALSE(m.roomid.empty());
    Play(m, FIRST, OPENING[0]);
    // The second player is to move: 2 s here, and 5 s of grace.
    const std::string result = "7 " + std::to_string(FIRST);
    EXPECT_EQ(m.seat[FIRST]->Receive(9s), result);
    EXPECT_EQ(m.seat[SECOND]->Receive(1s), result);
    EXPECT_TRUE(m.seat[SECOND]->ClosedByServer());
}

TEST_F(ServerProtocol, AFloodIsCutAndHealthAndMetricsAnswerPlainHttp) {
    auto flood = Player("Fast");
    for (int i = 0; i < 40; ++i)
        flood->Send("0 7 again");
    EXPECT_TRUE(flood->ClosedByServer());

    EXPECT_EQ(HttpGet(server_.Port(), "/health"), "ok\n");
    const std::string metrics = HttpGet(server_.Port(), "/metrics");
    for (const char* name :
         {"stackmate_connections", "stackmate_queued_players", "stackmate_rooms",
          "stackmate_spectators", "stackmate_relays_total", "stackmate_rejected_messages_total"}) {
        EXPECT_NE(metrics.find(std::string("# HELP ") + name + " "), std::string::npos) << name;
        EXPECT_NE(metrics.find(std::string("# TYPE ") + name + " "), std::string::npos) << name;
    }
    EXPECT_EQ(server_.Stop(), 0) << "SIGTERM ends the server cleanly";
}

TEST(ServerLimits, ConnectionsBeyondTheLimitAreRefusedAtTheHandshake) {
    ServerProcess server({"--max-connections", "2"});
    ASSERT_TRUE(server.Started());
    WireClient a(server.Port()), b(server.Port());
    EXPECT_TRUE(a.Connected());
    EXPECT_TRUE(b.Connected());
    WireClient c(server.Port());
    EXPECT_FALSE(c.Connected());
    a.Close();
    std::this_thread::sleep_for(200ms);
    WireClient d(server.Port());
    EXPECT_TRUE(d.Connected()) << "a freed place is taken again";
}

}  // namespace
}  // namespace stackmate::test
