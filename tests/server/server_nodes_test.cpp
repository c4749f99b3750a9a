// Two stackmate-server nodes sharing their players through a redis-server of the test's own:
// games whose players sit on different nodes, a watcher and reconnects across the nodes, a
// node that stops, and the options that are refused.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <openssl/evp.h>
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
        std::array<std::string, 2> credential;  // a private room's, by seat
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
        for (int seat = 0; join.rfind("3 ", 0) == 0 && seat < 2; ++seat) {
            const std::string credential = match.seat[seat]->Receive().value_or("");
            EXPECT_EQ(credential.rfind("9 ", 0), 0u) << credential;
            if (credential.size() > 2) match.credential[seat] = credential.substr(2);
        }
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
    const std::string verdict = "7 " + std::to_string(FIRST) + " time";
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

// `node` stops for good at once, as after a crash: no handover, no goodbye to Redis.
void Crash(std::unique_ptr<ServerProcess>& node) {
    ::kill(node->Pid(), SIGKILL);
    node.reset();
}

TEST_F(ServerNodes, ANodeRestartedAfterACrashTakesItsIdBackAndItsOldGamesAreFreed) {
    auto a = Node("a");
    auto b = Node("b");
    ASSERT_TRUE(a->Started() && b->Started());
    // A private game refereed on node a with a player on node b, and a room waiting on a.
    Match m = Pair(*a, *b, "3 0 crashed");
    ASSERT_FALSE(m.roomid.empty());
    Play(m, FIRST, OPENING[0]);
    auto waiting = Player(*a, "Wes");
    waiting->Send("3 0 waiting");
    std::this_thread::sleep_for(200ms);
    Crash(a);
    // The same id again at once: the crashed node's liveness key still lasts, but no running
    // node holds it.
    a = Node("a");
    ASSERT_TRUE(a->Started()) << a->Log();
    WireClient& bob = *m.seat[1 - m.annSeat];
    EXPECT_TRUE(bob.ClosedByServer(4s)) << "node b lets go of the crashed node's player";
    // The crashed node's rooms no longer hold their names, nor their seats.
    WireClient back(a->Port());
    back.Send("8 " + m.roomid + " crashed 1 " + m.credential[m.annSeat]);
    EXPECT_EQ(back.Receive(), "5");
    for (const std::string secret : {"crashed", "waiting"}) {
        Match again = Pair(*a, *b, "3 0 " + secret);
        EXPECT_FALSE(again.roomid.empty()) << secret;
    }
}

TEST_F(ServerNodes, ANodeWhoseIdWasTakenWhileItHungStopsInsteadOfSharingIt) {
    auto a = Node("a");
    ASSERT_TRUE(a->Started());
    ::kill(a->Pid(), SIGSTOP);
    std::this_thread::sleep_for(7s);  // its liveness key expires
    auto other = Node("a");
    ::kill(a->Pid(), SIGCONT);
    EXPECT_TRUE(other->Started());
    // The node that hung finds its id taken at its next heartbeat and exits with 1 (waited
    // for, not slept on: under load the heartbeat may come late).
    EXPECT_EQ(a->WaitForExit(20s), 1) << a->Log();
    EXPECT_NE(a->Log().find("taken"), std::string::npos) << a->Log();
    auto ann = Player(*other, "Ann");
    ann->Send("3 0 still");
    std::this_thread::sleep_for(100ms);
    auto bob = Player(*other, "Bob");
    bob->Send("3 0 still");
    EXPECT_EQ(Fields(bob->Receive().value_or("")).size(), 4u) << "the new node runs on";
}

// The /health answer of a node, polled until it begins with `prefix` or `wait` runs out.
std::string HealthOnceItSays(const ServerProcess& node, const std::string& prefix,
                             std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    std::string health = HttpGet(node.Port(), "/health");
    while (health.rfind(prefix, 0) != 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(250ms);
        health = HttpGet(node.Port(), "/health");
    }
    return health;
}

TEST_F(ServerNodes, HealthSaysDegradedWhileRedisHangsAndOkOnceItAnswers) {
    auto a = Node("a");
    ASSERT_TRUE(a->Started());
    EXPECT_EQ(HttpGet(a->Port(), "/health"), "ok\n");
    ::kill(redis_->Pid(), SIGSTOP);
    const std::string hung = HealthOnceItSays(*a, "degraded", 10s);
    ::kill(redis_->Pid(), SIGCONT);
    EXPECT_EQ(hung.rfind("degraded: Redis has not answered for ", 0), 0u) << hung;
    EXPECT_EQ(HealthOnceItSays(*a, "ok", 5s), "ok\n");
}

// Every key of the server in Redis and every string its value holds.
std::string RedisContents(unsigned short port) {
    const char* dump = R"(
local out = {}
for _, key in ipairs(redis.call('KEYS', 'stackmate:*')) do
  out[#out + 1] = key
  local kind = redis.call('TYPE', key).ok
  local values = {}
  if kind == 'string' then values = {redis.call('GET', key)}
  elseif kind == 'hash' then values = redis.call('HGETALL', key)
  elseif kind == 'list' then values = redis.call('LRANGE', key, 0, -1)
  elseif kind == 'set' then values = redis.call('SMEMBERS', key)
  else values = {'a value of type ' .. kind} end
  for _, v in ipairs(values) do out[#out + 1] = v end
end
return out
)";
    std::string text;
    redisContext* redis = redisConnect("127.0.0.1", port);
    if (redis == nullptr || redis->err != 0) {
        if (redis != nullptr) redisFree(redis);
        return text;
    }
    auto* reply = static_cast<redisReply*>(redisCommand(redis, "EVAL %s 0", dump));
    for (size_t i = 0; reply != nullptr && reply->type == REDIS_REPLY_ARRAY && i < reply->elements;
         ++i)
        text += std::string(reply->element[i]->str, reply->element[i]->len) + "\n";
    if (reply != nullptr) freeReplyObject(reply);
    redisFree(redis);
    return text;
}

// `text` in clear, and its unkeyed SHA-1 and SHA-256 digests in hex.
std::vector<std::string> PlainForms(const std::string& text) {
    std::vector<std::string> forms = {text};
    for (const EVP_MD* kind : {EVP_sha1(), EVP_sha256()}) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_Digest(text.data(), text.size(), digest, &size, kind, nullptr);
        std::string hex;
        for (unsigned int i = 0; i < size; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", digest[i]);
            hex += pair;
        }
        forms.push_back(hex);
    }
    return forms;
}

TEST_F(ServerNodes, RedisHoldsNoRoomIdSecretOrCredentialInClearNorUnkeyedDigests) {
    auto a = Node("a");
    auto b = Node("b");
    ASSERT_TRUE(a->Started() && b->Started());
    const std::string secret = "tulip";
    Match m = Pair(*a, *b, "3 0 " + secret);
    ASSERT_FALSE(m.roomid.empty() || m.credential[0].empty() || m.credential[1].empty());
    Play(m, FIRST, OPENING[0]);
    auto watcher = std::make_unique<WireClient>(b->Port());
    watcher->Send("5 " + secret);
    EXPECT_EQ(watcher->Receive().value_or("").rfind("6 0 ", 0), 0u);
    // While the game runs, and once its referee has stopped and handed it over.
    const std::string running = RedisContents(redis_->Port());
    EXPECT_NE(running.find("stackmate:private:"), std::string::npos) << running;
    EXPECT_EQ(a->Stop(), 0);
    const std::string handed = RedisContents(redis_->Port());
    EXPECT_NE(handed.find("stackmate:handed:"), std::string::npos) << handed;
    for (const std::string& contents : {running, handed})
        for (const std::string& kept : {secret, m.roomid, m.credential[0], m.credential[1]})
            for (const std::string& form : PlainForms(kept))
                EXPECT_EQ(contents.find(form), std::string::npos)
                    << "'" << form << "' (of '" << kept << "') in\n"
                    << contents;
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
