// stackmate-server under attack, on loopback: what a hostile client does to rooms, seats,
// sockets, the rate limit, names and turns, and what the server must hold.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <thread>

#include <boost/asio/read.hpp>

#include "server/wire_game.h"
#include "support/online/server_process.h"

namespace stackmate::test {
namespace {

using namespace std::chrono_literals;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

std::string Metrics(const ServerProcess& server) {
    return HttpGet(server.Port(), "/metrics");
}

// Plain TCP sockets that connect and send nothing, as a slow or stalled upgrade does.
struct SilentSockets {
    asio::io_context ioc;
    std::vector<std::unique_ptr<tcp::socket>> sockets;

    void Open(unsigned short port, int count) {
        for (int i = 0; i < count; ++i) {
            auto socket = std::make_unique<tcp::socket>(ioc);
            boost::system::error_code ec;
            socket->connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
            if (!ec) sockets.push_back(std::move(socket));
        }
    }
    // The sockets the server has closed (a read ends at once with an error).
    int ClosedByServer() {
        int closed = 0;
        for (auto& socket : sockets) {
            socket->non_blocking(true);
            char byte;
            boost::system::error_code ec;
            socket->read_some(asio::buffer(&byte, 1), ec);
            closed += ec && ec != asio::error::would_block;
        }
        return closed;
    }
};

TEST(ServerAttacks, ADroppedSeatIsRetakenOnlyWithItsOwnCredential) {
    ServerProcess server({"--seat-hold", "30"});
    ASSERT_TRUE(server.Started());
    Match m = PairPlayers(server.Port(), "mine");
    ASSERT_FALSE(m.roomid.empty());
    const int victim = m.annSeat, thief = 1 - m.annSeat;
    m.seat[victim]->Send("9");  // the client keeps its credential
    m.seat[thief]->Send("9");
    PlayTurn(m, FIRST, OPENING[0]);
    m.seat[victim]->Close();
    std::this_thread::sleep_for(200ms);
    // The opponent knows the room's id and secret, and its own credential: none opens the seat.
    const std::string thieves[] = {"4 " + m.roomid + " mine 1", "4 " + m.roomid + " mine 9",
                                   "8 " + m.roomid + " mine 1 " + m.credential[thief],
                                   "8 " + m.roomid + " mine 1 " + std::string(32, 'a')};
    for (const std::string& attempt : thieves) {
        WireClient other(server.Port());
        other.Send(attempt);
        EXPECT_EQ(other.Receive(), "5") << attempt;
        EXPECT_TRUE(other.ClosedByServer()) << attempt;
    }
    // The player itself comes back with its credential and plays on.
    m.seat[victim] = std::make_unique<WireClient>(server.Port());
    m.seat[victim]->Send("8 " + m.roomid + " mine 1 " + m.credential[victim]);
    PlayTurn(m, SECOND, OPENING[1]);
    PlayTurn(m, FIRST, OPENING[2]);
}

TEST(ServerAttacks, ARoomFloodIsRefusedAtTheHeldSeatCapWhileAGameGoesOn) {
    ServerProcess server({"--seat-hold", "60", "--max-held-seats-per-address", "4"});
    ASSERT_TRUE(server.Started());
    Match game = PairPlayers(server.Port(), "live", "127.0.0.2");
    ASSERT_FALSE(game.roomid.empty());
    PlayTurn(game, FIRST, OPENING[0]);
    // Pairs from one address open a room, join it and drop, again and again.
    std::vector<Match> flood;
    for (int i = 0; i < 10; ++i) {
        flood.push_back(PairPlayers(server.Port(), "flood" + std::to_string(i)));
        for (auto& seat : flood.back().seat)
            seat->Close();
    }
    std::this_thread::sleep_for(300ms);
    const std::string metrics = Metrics(server);
    EXPECT_EQ(MetricValue(metrics, "stackmate_held_seats"), 4) << metrics;
    EXPECT_EQ(MetricValue(metrics, "stackmate_held_rooms"), 2) << metrics;
    // Past the cap the first of a pair to drop leaves for good and the room closes for both.
    EXPECT_EQ(MetricValue(metrics, "stackmate_refused_holds_total"), 8) << metrics;
    // The held rooms have no turn: only the game in progress keeps a referee.
    EXPECT_EQ(MetricValue(metrics, "stackmate_referees"), 1) << metrics;
    PlayTurn(game, SECOND, OPENING[1]);
    PlayTurn(game, FIRST, OPENING[2]);
    // A held room without a referee is whole again when its player comes back.
    auto back = std::make_unique<WireClient>(server.Port());
    back->Send("8 " + flood[0].roomid + " flood0 0 " + flood[0].credential[FIRST]);
    auto other = std::make_unique<WireClient>(server.Port());
    other->Send("8 " + flood[0].roomid + " flood0 0 " + flood[0].credential[SECOND]);
    std::this_thread::sleep_for(100ms);
    back->Send("2 " + OPENING[0]);
    EXPECT_EQ(other->Receive(), "1 " + OPENING[0]);
}

TEST(ServerAttacks, SigtermWithSeveralIoThreadsEndsCleanly) {
    ServerProcess server({"--io-threads", "4"});
    ASSERT_TRUE(server.Started());
    Match m = PairPlayers(server.Port(), "stop");
    SilentSockets silent;
    silent.Open(server.Port(), 5);
    EXPECT_EQ(server.Stop(), 0) << server.Log();
}

TEST(ServerAttacks, SocketsCountFromAcceptAndSlowRequestsAreCut) {
    ServerProcess server({"--max-connections", "5", "--handshake-timeout", "1"});
    ASSERT_TRUE(server.Started());
    const int before = OpenDescriptors(server.Pid());
    SilentSockets silent;
    silent.Open(server.Port(), 80);
    std::this_thread::sleep_for(300ms);
    // Beyond the limit and the few sockets kept to answer, the server closes them at once
    // (the I/O threads' loops open three descriptors each on their first socket).
    EXPECT_LE(OpenDescriptors(server.Pid()) - before, 5 + 32 + 12) << "descriptors held";
    EXPECT_GE(silent.ClosedByServer(), 80 - 5 - 32);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(silent.ClosedByServer(), 80) << "a request not sent within a second is cut";
    EXPECT_TRUE(WireClient(server.Port()).Connected());
}

TEST(ServerAttacks, ConcurrentHandshakesNeverPassTheConnectionLimit) {
    ServerProcess server({"--max-connections", "20", "--io-threads", "4"});
    ASSERT_TRUE(server.Started());
    std::vector<std::unique_ptr<WireClient>> clients(120);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < clients.size(); ++i)
        threads.emplace_back([&, i] { clients[i] = std::make_unique<WireClient>(server.Port()); });
    for (auto& thread : threads)
        thread.join();
    int held = 0;
    for (const auto& client : clients)
        held += client->Connected();
    EXPECT_LE(held, 20);
    EXPECT_GE(held, 1);
    EXPECT_LE(MetricValue(Metrics(server), "stackmate_connections"), 20);
}

TEST(ServerAttacks, WithoutDescriptorsLeftAcceptingPausesInsteadOfSpinning) {
    // One event loop: each further loop needs descriptors of its own at its first socket.
    ServerProcess server({"--max-connections", "1000", "--io-threads", "1"}, 48);
    ASSERT_TRUE(server.Started());
    SilentSockets silent;
    silent.Open(server.Port(), 80);  // more than the server has descriptors for
    std::this_thread::sleep_for(500ms);
    const auto cpuBefore = CpuTime(server.Pid());
    std::this_thread::sleep_for(1s);
    EXPECT_LT((CpuTime(server.Pid()) - cpuBefore).count(), 200) << "ms of CPU in one second";
    silent.sockets.clear();
    std::this_thread::sleep_for(1500ms);  // the stalled requests time out (5 s at most)
    std::string metrics;
    for (int i = 0; i < 50 && metrics.empty(); ++i) {
        metrics = Metrics(server);
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_GE(MetricValue(metrics, "stackmate_accept_pauses_total"), 1) << metrics;
    EXPECT_NE(server.Log().find("accept failed"), std::string::npos);
}

TEST(ServerAttacks, PingsCountAgainstTheRateLimit) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    auto pinger = GreetedClient(server.Port(), "Pinger");
    for (int i = 0; i < 200 && pinger->Ping(); ++i) {
    }
    EXPECT_TRUE(pinger->ClosedByServer());
}

// A client's frame made by hand (masked, a payload under 126 bytes): `first` holds FIN and the
// opcode.
std::string ClientFrame(uint8_t first, const std::string& payload) {
    const std::string mask = "\x0f\x1e\x2d\x3c";
    std::string bytes = {static_cast<char>(first), static_cast<char>(0x80 | payload.size())};
    bytes += mask;
    for (size_t i = 0; i < payload.size(); ++i)
        bytes += static_cast<char>(payload[i] ^ mask[i % 4]);
    return bytes;
}

TEST(ServerAttacks, EveryFragmentOfAMessageCountsAgainstTheRateLimit) {
    constexpr uint8_t TEXT = 0x01, CONTINUATION = 0x00, FIN = 0x80;
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    // A message in three fragments is one message.
    WireClient client(server.Port());
    ASSERT_TRUE(client.SendRaw(ClientFrame(TEXT, "0 7") + ClientFrame(CONTINUATION, " Fra") +
                               ClientFrame(FIN | CONTINUATION, "g")));
    EXPECT_EQ(client.Receive(), "3 1");
    // A message that never ends, of empty fragments: each is a frame.
    std::string flood = ClientFrame(TEXT, "");
    for (int i = 0; i < 200; ++i)
        flood += ClientFrame(CONTINUATION, "");
    ASSERT_TRUE(client.SendRaw(flood));
    EXPECT_TRUE(client.ClosedByServer(3s));
}

TEST(ServerAttacks, APlayerClosedForFloodingGivesItsSeatUpAtOnce) {
    ServerProcess server({"--seat-hold", "60"});
    ASSERT_TRUE(server.Started());
    Match m = PairPlayers(server.Port(), "flood");
    ASSERT_FALSE(m.roomid.empty());
    for (int i = 0; i < 40; ++i)
        m.seat[FIRST]->Send("9");
    EXPECT_EQ(m.seat[SECOND]->Receive(2s), "2") << "the opponent is not kept waiting";
    const std::string metrics = Metrics(server);
    EXPECT_EQ(MetricValue(metrics, "stackmate_held_seats"), 0) << metrics;
}

TEST(ServerAttacks, AReturningPlayerLearnsOfAConcessionAndARematchMadeMeanwhile) {
    ServerProcess server({"--seat-hold", "30"});
    ASSERT_TRUE(server.Started());
    Match m = PairPlayers(server.Port(), "back");
    ASSERT_FALSE(m.roomid.empty());
    PlayTurn(m, FIRST, OPENING[0]);
    WireClient watcher(server.Port());
    watcher.Send("5 back");
    ASSERT_EQ(watcher.Receive().value_or("").rfind("6 0", 0), 0u);
    EXPECT_EQ(watcher.Receive(), "20 1");
    EXPECT_EQ(m.seat[FIRST]->Receive(), "20 1");
    watcher.Send("6 1");
    // The second player drops; the first concedes by voting for a rematch.
    m.seat[SECOND]->Close();
    std::this_thread::sleep_for(100ms);
    m.seat[FIRST]->Send("2 3");
    EXPECT_EQ(watcher.Receive(), "7 " + std::to_string(SECOND)) << "the watcher sees the win";
    m.seat[SECOND] = std::make_unique<WireClient>(server.Port());
    m.seat[SECOND]->Send("8 " + m.roomid + " back 1 " + m.credential[SECOND]);
    EXPECT_EQ(m.seat[SECOND]->Receive(), "1 3");
    EXPECT_EQ(m.seat[SECOND]->Receive(), "20 1") << "a returning player learns who watches";
    // Its vote starts the rematch; it votes, drops, and the first player's vote starts the
    // next game while it is away: coming back, it sees that vote and plays the new game.
    PlayTurn(m, SECOND, "3");
    m.seat[0]->Send("7 ");
    PlayTurn(m, FIRST, OPENING[0]);
    m.seat[SECOND]->Send("2 3");
    EXPECT_EQ(m.seat[FIRST]->Receive(), "1 3");
    m.seat[SECOND]->Close();
    std::this_thread::sleep_for(100ms);
    m.seat[FIRST]->Send("2 3");
    std::this_thread::sleep_for(100ms);
    m.seat[SECOND] = std::make_unique<WireClient>(server.Port());
    m.seat[SECOND]->Send("8 " + m.roomid + " back 1 " + m.credential[SECOND]);
    EXPECT_EQ(m.seat[SECOND]->Receive(), "1 3");
    EXPECT_EQ(m.seat[SECOND]->Receive(), "20 1");
    if (SECOND == 0) m.seat[0]->Send("7 ");
    PlayTurn(m, FIRST, OPENING[0]);
    PlayTurn(m, SECOND, OPENING[1]);
}

TEST(ServerAttacks, TurnsAreRelayedAndKeptInTheRefereesForm) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    Match m = PairPlayers(server.Port(), "form");
    ASSERT_FALSE(m.roomid.empty());
    m.seat[FIRST]->Send("2 0 00 07 04");
    EXPECT_EQ(m.seat[SECOND]->Receive(), "1 0 0 7 4");
    m.seat[SECOND]->Send("2 0 -0 1 4");
    EXPECT_EQ(m.seat[FIRST]->Receive(), "1 0 0 1 4");
    WireClient watcher(server.Port());
    watcher.Send("5 form");
    const std::string snapshot = watcher.Receive().value_or("");
    EXPECT_NE(snapshot.find("\n0 0 7 4\n0 0 1 4"), std::string::npos) << snapshot;
    EXPECT_EQ(m.seat[FIRST]->Receive(), "20 1") << "one watches";
    m.seat[FIRST]->Send("2 0 1 7 " + std::string(1000, '0') + "0");
    EXPECT_EQ(m.seat[FIRST]->Receive(), "8") << "a field longer than a turn's numbers";
}

TEST(ServerAttacks, NamesLoseInvisibleCharactersAndTwoPlayersNeverShareOne) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    // A right-to-left override, a zero-width joiner, edge no-break spaces: the name that is left.
    auto a = GreetedClient(server.Port(),
                           "\xc2\xa0"
                           "Ann\xe2\x80\xae Lee\xe2\x80\x8d\xc2\xa0");
    auto b = GreetedClient(server.Port(), "ann lee");
    a->Send("3 0 names");
    std::this_thread::sleep_for(50ms);
    b->Send("3 0 names");
    const std::string seenByB = b->Receive().value_or("");
    const std::string seenByA = a->Receive().value_or("");
    EXPECT_EQ(seenByB.substr(0, 12), "0 " + std::string(1, seenByB[2]) + " Ann Lee ") << seenByB;
    EXPECT_EQ(seenByA.substr(4, 10), "ann lee 2 ") << seenByA;
}

TEST(ServerAttacks, FailedRoomLookupsAreThrottledPerAddress) {
    ServerProcess server({"--failed-joins-per-minute", "5"});
    ASSERT_TRUE(server.Started());
    Match m = PairPlayers(server.Port(), "guessme", "127.0.0.3");
    ASSERT_FALSE(m.roomid.empty());
    for (int i = 0; i < 5; ++i) {
        WireClient guess(server.Port());
        guess.Send("5 guess" + std::to_string(i));
        EXPECT_EQ(guess.Receive(), "5");
    }
    WireClient right(server.Port());
    right.Send("5 guessme");
    EXPECT_EQ(right.Receive(), "5") << "the address has used up its guesses";
    WireClient elsewhere(server.Port(), "127.0.0.2");
    elsewhere.Send("5 guessme");
    EXPECT_EQ(elsewhere.Receive().value_or("").rfind("6 0", 0), 0u);
    EXPECT_EQ(MetricValue(Metrics(server), "stackmate_throttled_joins_total"), 1);
}

TEST(ServerAttacks, WebSocketProtocolClosesAreCountedAndLogLinesNameTheAddress) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    const long long before = MetricValue(Metrics(server), "stackmate_rejected_messages_total");
    auto bad = GreetedClient(server.Port(), "Bytes");
    bad->Send("0 7 \xff\xfe");  // no UTF-8: closed with 1007
    EXPECT_TRUE(bad->ClosedByServer());
    auto big = GreetedClient(server.Port(), "Big");
    big->Send(std::string(70 * 1024, 'x'));  // over the read limit: closed with 1009
    EXPECT_TRUE(big->ClosedByServer());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(MetricValue(Metrics(server), "stackmate_rejected_messages_total"), before + 2);
    EXPECT_NE(server.Log().find("opened from 127.0.0.1"), std::string::npos) << server.Log();
}

TEST(ServerAttacks, MemoryIsGivenBackAfterManyConnectionsClose) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
#endif
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ASSERT_GT(files.rlim_cur, 1600u);
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    const long long start = ResidentBytes(server.Pid());
    EXPECT_GT(MetricValue(Metrics(server), "stackmate_resident_memory_bytes"), start / 2);
    long long peak = 0;
    {
        std::vector<std::unique_ptr<WireClient>> clients;
        for (int i = 0; i < 1500; ++i)
            clients.push_back(GreetedClient(server.Port(), "Idle"));
        peak = ResidentBytes(server.Pid());
        EXPECT_GT(peak, start + 4 * 1024 * 1024) << "the connections took memory";
    }
    // A quarter at least of what they took is given back within the lobby's next checks.
    long long now = 0;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(250ms);
        now = ResidentBytes(server.Pid());
        if (now < peak - (peak - start) / 4) break;
    }
    EXPECT_LT(now, peak - (peak - start) / 4) << "start " << start << " peak " << peak << "\n"
                                              << Metrics(server);
}

}  // namespace
}  // namespace stackmate::test
