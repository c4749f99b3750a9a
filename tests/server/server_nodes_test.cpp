// Two stackmate-server nodes sharing their players through a redis-server of the test's own:
// games whose players sit on different nodes, a watcher and reconnects across the nodes, a
// node that stops, and the options that are refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <thread>

#include "support/online/server_process.h"

namespace stackmate::test {
namespace {

using namespace std::chrono_literals;

// As in the single server's tests: player 1 opens the placement with these turns.
constexpr int FIRST = 1;
constexpr int SECOND = 0;
const std::array<std::string, 7> OPENING = {"0 0 7 4", "0 0 1 4", "0 1 7 0", "0 1 1 0",
                                            "0 1 7 1", "0 1 1 1", "0 1 7 2"};

std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string f; in >> f;)
        out.push_back(f);
    return out;
}

class ServerNodes : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RedisProcess::Available())
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps.sh installs it)";
        redis_ = std::make_unique<RedisProcess>();
        ASSERT_TRUE(redis_->Started());
        // The deployment's key, which every node of the test shares.
        ::setenv("STACKMATE_REDIS_KEY", "a test deployment's own key", 1);
    }

    std::unique_ptr<ServerProcess> Node(const std::string& id,
                                        std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--redis", redis_->Url(), "--node-id", id};
        args.insert(args.end(), extra.begin(), extra.end());
        auto node = std::make_unique<ServerProcess>(args);
        EXPECT_TRUE(node->Started()) << "node " << id;
        return node;
    }

    static std::unique_ptr<WireClient> Player(const ServerProcess& node, const std::string& name) {
        return GreetedClient(node.Port(), name);
    }

    // Ann on `first` joins (the queue, or the private room `secret`) before Bob on `second`:
    // the players by seat, the room id, and Ann's seat.
    struct Match {
        std::array<std::unique_ptr<WireClient>, 2> seat;
        std::string roomid;
        int annSeat = -1;
    };
    static Match Pair(const ServerProcess& first, const ServerProcess& second,
                      const std::string& join) {
        auto ann = Player(first, "Ann");
        auto bob = Player(second, "Bob");
        ann->Send(join);
        std::this_thread::sleep_for(100ms);  // Ann comes first
        bob->Send(join);
        const auto a = Fields(ann->Receive().value_or(""));
        const auto b = Fields(bob->Receive().value_or(""));
        Match match;
        EXPECT_EQ(a.size(), 4u);
        EXPECT_EQ(b.size(), 4u);
        if (a.size() != 4 || b.size() != 4) return match;
        EXPECT_EQ(a[2], "Bob");
        EXPECT_EQ(b[2], "Ann");
        EXPECT_NE(a[1], b[1]);
        EXPECT_EQ(a[3], b[3]);
        match.roomid = a[3];
        match.annSeat = a[1] == "0" ? 0 : 1;
        match.seat[match.annSeat] = std::move(ann);
        match.seat[1 - match.annSeat] = std::move(bob);
        // A private room's seats each get their credential.
        for (int seat = 0; join.rfind("3 ", 0) == 0 && seat < 2; ++seat)
            EXPECT_EQ(match.seat[seat]->Receive().value_or("").rfind("9 ", 0), 0u);
        return match;
    }

    // `seat` plays `turn`; the opponent (and the watcher, if any) receive it.
    static void Play(Match& m, int seat, const std::string& turn, WireClient* watcher = nullptr) {
        m.seat[seat]->Send("2 " + turn);
        EXPECT_EQ(m.seat[1 - seat]->Receive(), "1 " + turn);
        if (watcher != nullptr) {
            EXPECT_EQ(watcher->Receive(), "1 " + turn);
        }
    }

    std::unique_ptr<RedisProcess> redis_;
};

TEST_F(ServerNodes, BotsGamesWithPlayersAndWatchersOnDifferentNodesEndAlike) {
    auto a = Node("a");
    auto b = Node("b");
    ASSERT_TRUE(a->Started() && b->Started());
    const std::string servers = " --server " + a->Url() + " --server " + b->Url();
    // One game at a time: each game's two players are on different nodes. The private game's
    // watchers sit one on each node.
    for (const std::string arguments :
         {"--games 2 --level random --max-plies 40",
          "--games 2 --concurrency 2 --private --spectators 2 --level random --max-plies 80"}) {
        const CommandRun run = RunBots(servers + " --send-delay 0 " + arguments);
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.out;
        EXPECT_NE(run.out.find("summary games 2 finished 2 failed 0"), std::string::npos)
            << run.out;
    }
}

TEST_F(ServerNodes, APrivateGameGoesOnThroughReconnectsToTheOtherNodeAndANodeThatStops) {
    auto a = Node("a");
    auto b = Node("b");
    ASSERT_TRUE(a->Started() && b->Started());
    // Ann opens the room on node a, which referees it; Bob's node forwards his frames.
    Match m = Pair(*a, *b, "3 0 across");
    ASSERT_FALSE(m.roomid.empty());
    EXPECT_NE(HttpGet(a->Port(), "/metrics").find("stackmate_remote_players 1"), std::string::npos);
    EXPECT_NE(HttpGet(b->Port(), "/metrics").find("stackmate_forwarded_players 1"),
              std::string::npos);
    Play(m, FIRST, OPENING[0]);
    Play(m, SECOND, OPENING[1]);

    // A watcher on node b gets the snapshot of the game refereed on node a, then live turns.
    auto watcher = std::make_unique<WireClient>(b->Port());
    watcher->Send("5 across");
    const std::string snapshot = watcher->Receive().value_or("");
    EXPECT_EQ(snapshot.rfind("6 0 \n", 0), 0u) << snapshot;
    EXPECT_NE(snapshot.find(OPENING[0] + "\n" + OPENING[1]), std::string::npos) << snapshot;
    // The watcher and both players, on either node, learn that one watches.
    EXPECT_EQ(watcher->Receive(), "20 1");
    for (const auto& seat : m.seat)
        EXPECT_EQ(seat->Receive(), "20 1");
    watcher->Send("6 2");

    // Each player drops in turn and comes back through the node it was not on, getting the
    // turn made meanwhile.
    const std::array<const ServerProcess*, 2> nodeOf = {m.annSeat == 0 ? a.get() : b.get(),
                                                        m.annSeat == 0 ? b.get() : a.get()};
    m.seat[SECOND]->Close();
    std::this_thread::sleep_for(200ms);
    m.seat[FIRST]->Send("2 " + OPENING[2]);
    EXPECT_EQ(watcher->Receive(), "1 " + OPENING[2]);
    m.seat[SECOND] = std::make_unique<WireClient>(nodeOf[FIRST]->Port());
    m.seat[SECOND]->Send("4 " + m.roomid + " across 2");
    EXPECT_EQ(m.seat[SECOND]->Receive(), "1 " + OPENING[2]);
    EXPECT_EQ(m.seat[SECOND]->Receive(), "20 1");
    Play(m, SECOND, OPENING[3], watcher.get());
    m.seat[FIRST]->Close();
    std::this_thread::sleep_for(200ms);
    m.seat[FIRST] = std::make_unique<WireClient>(nodeOf[SECOND]->Port());
    m.seat[FIRST]->Send("4 " + m.roomid + " across 4");
    EXPECT_EQ(m.seat[FIRST]->Receive(), "20 1");
    Play(m, FIRST, OPENING[4], watcher.get());

    // Node b stops: its connections (one player, the watcher) are closed, not left hanging,
    // and the player retakes the seat through node a.
    const int onB = nodeOf[SECOND] == b.get() ? FIRST : SECOND;
    EXPECT_EQ(b->Stop(), 0);
    EXPECT_TRUE(m.seat[onB]->ClosedByServer(3s));
    EXPECT_TRUE(watcher->ClosedByServer(3s));
    EXPECT_EQ(m.seat[1 - onB]->Receive(3s), "20 0") << "the watcher is gone";
    std::this_thread::sleep_for(200ms);
    m.seat[onB] = std::make_unique<WireClient>(a->Port());
    m.seat[onB]->Send("4 " + m.roomid + " across 5");
    Play(m, SECOND, OPENING[5]);

    // The referee itself stops: it hands the game over, and the node the players come back
    // through referees on from the same position, for a watcher too.
    auto c = Node("c");
    ASSERT_TRUE(c->Started());
    EXPECT_EQ(a->Stop(), 0);
    WireClient wrongSecret(c->Port());
    wrongSecret.Send("4 " + m.roomid + " guess 6");
    EXPECT_EQ(wrongSecret.Receive(), "5")
        << "a handed-over game is not retaken with a wrong secret";
    for (int seat : {SECOND, FIRST}) {
        EXPECT_TRUE(m.seat[seat]->ClosedByServer(3s));
        m.seat[seat] = std::make_unique<WireClient>(c->Port());
        m.seat[seat]->Send("4 " + m.roomid + " across 6");
        std::this_thread::sleep_for(200ms);
    }
    Play(m, FIRST, OPENING[6]);
    watcher = std::make_unique<WireClient>(c->Port());
    watcher->Send("5 across");
    const std::string resumed = watcher->Receive().value_or("");
    EXPECT_NE(resumed.find(OPENING[5] + "\n" + OPENING[6]), std::string::npos) << resumed;
}

TEST_F(ServerNodes, ThePublicRefereesVerdictReachesTheOtherNodeAndItsStopGivesTheOpponentTwo) {
    auto a = Node("a", {"--move-limit", "1"});
    auto b = Node("b");
    ASSERT_TRUE(a->Started() && b->Started());
    // Ann was queued first: node a referees, and its move clock runs out for the second player.
    Match slow = Pair(*a, *b, "1 0");
    ASSERT_FALSE(slow.roomid.empty());
    Play(slow, FIRST, OPENING[0]);
    const std::string verdict = "7 " + std::to_string(FIRST);
    EXPECT_EQ(slow.seat[0]->Receive(10s), verdict);
    EXPECT_EQ(slow.seat[1]->Receive(10s), verdict);

    Match stopped = Pair(*a, *b, "1 0");
    ASSERT_FALSE(stopped.roomid.empty());
    Play(stopped, FIRST, OPENING[0]);
    EXPECT_EQ(a->Stop(), 0);
    WireClient& bob = *stopped.seat[1 - stopped.annSeat];
    EXPECT_EQ(bob.Receive(3s), "2");
    EXPECT_TRUE(bob.ClosedByServer(3s));
}

TEST_F(ServerNodes, ANodeThatDiesWithoutAWordIsLetGoOfByTheOthers) {
    auto a = Node("a");
    auto b = Node("b");
    ASSERT_TRUE(a->Started() && b->Started());
    Match match = Pair(*a, *b, "1 0");
    ASSERT_FALSE(match.roomid.empty());
    auto queued = Player(*b, "Cid");
    queued->Send("1 1");
    std::this_thread::sleep_for(200ms);
    ::kill(b->Pid(), SIGKILL);
    // Once the dead node's liveness key has expired, its player leaves the game on node a,
    // and its queued player is passed over.
    EXPECT_EQ(match.seat[match.annSeat]->Receive(15s), "2");
    auto dan = Player(*a, "Dan");
    dan->Send("1 1");
    std::this_thread::sleep_for(100ms);
    auto eve = Player(*a, "Eve");
    eve->Send("1 1");
    EXPECT_EQ(Fields(dan->Receive().value_or("")).at(2), "Eve");
    EXPECT_EQ(Fields(eve->Receive().value_or("")).at(2), "Dan");
}

TEST_F(ServerNodes, ANodeThatLosesRedisClosesItsConnectionsAndExitsWithOne) {
    auto a = Node("a");
    ASSERT_TRUE(a->Started());
    auto ann = Player(*a, "Ann");
    redis_->Stop();
    EXPECT_TRUE(ann->ClosedByServer(5s));
    EXPECT_EQ(a->Stop(), 1);
}

// The server's exit status and what it wrote, for options refused before it listens.
CommandRun RunServer(const std::string& arguments) {
    return RunCommand("timeout 20 " + std::string(STACKMATE_SERVER) +
                      " --host 127.0.0.1 --port 0 " + arguments + " 2>&1");
}

TEST_F(ServerNodes, BadRedisOptionsAndAnIdInUseAreRefusedClearly) {
    auto a = Node("a");
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"--redis http://127.0.0.1:6379 --node-id x", 2, "redis://HOST:PORT"},
        {"--redis redis://127.0.0.1 --node-id x", 2, "redis://HOST:PORT"},
        {"--redis redis://127.0.0.1:6379/0 --node-id x", 2, "redis://HOST:PORT"},
        {"--redis redis://127.0.0.1:99999 --node-id x", 2, "redis://HOST:PORT"},
        {"--redis 'redis://a b:6379' --node-id x", 2, "redis://HOST:PORT"},
        {"--redis " + redis_->Url() + " --node-id 'a;b'", 2, "--node-id"},
        {"--redis " + redis_->Url() + " --node-id " + std::string(33, 'n'), 2, "--node-id"},
        {"--redis " + redis_->Url(), 2, "go together"},
        {"--node-id x", 2, "go together"},
        {"--redis redis://127.0.0.1:1 --node-id x", 1, "cannot"},
        {"--redis " + redis_->Url() + " --node-id a", 1, "in use"},
        {"--redis " + redis_->Url() + " --node-id k --redis-key-file /nonexistent", 2,
         "cannot read the key file"},
        {"--redis " + redis_->Url() + " --node-id k --redis-key-file /dev/null", 2,
         "shorter than 16 bytes"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunServer(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
    }
    // No key at all: nodes would key what they keep in Redis with nothing of their own.
    const CommandRun keyless =
        RunCommand("env -u STACKMATE_REDIS_KEY timeout 20 " + std::string(STACKMATE_SERVER) +
                   " --port 0 --redis " + redis_->Url() + " --node-id k 2>&1");
    EXPECT_EQ(keyless.status, 2) << keyless.out;
    EXPECT_NE(keyless.out.find("no key for Redis"), std::string::npos) << keyless.out;
}

}  // namespace
}  // namespace stackmate::test
