#include "load/load_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "load/load_connection.h"
#include "load/source_spread.h"
#include "online/protocol.h"

namespace stackmate::load {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// A relay that has not reached the opponent this long after it left is lost.
constexpr auto RELAY_TIMEOUT = std::chrono::seconds(5);
// Connections being opened at once by one event loop (the listen queue stays short).
constexpr int CONNECT_WINDOW = 64;
// Errors described on the log; the rest are only counted.
constexpr uint64_t DESCRIBED_ERRORS = 10;

// What all event loops add to, and the main thread reads.
struct Totals {
    std::atomic<int> idleSettled{0};  // idle connections held or failed
    std::atomic<int> held{0};
    std::atomic<uint64_t> relays{0};
    std::atomic<uint64_t> errors{0};
    std::atomic<int> live{0};  // connections not yet ended
    std::unique_ptr<SourceSpread> spread;
    std::mutex logMutex;
    std::ostream* log = nullptr;

    void Error(const std::string& what) {
        // fetch_add returns the count before this error, so the values 0 to 9 are logged and the
        // eleventh error is only counted. The lock keeps lines from different loops from mixing in
        // the stream.
        if (errors.fetch_add(1) < DESCRIBED_ERRORS) {
            std::lock_guard lock(logMutex);
            *log << "stackmate-cli load: " << what << "\n";
        }
    }
};

// What the clients of one event loop share.
struct Loop {
    asio::io_context ioc{1};
    const LoadOptions* options = nullptr;
    const std::vector<RecordedGame>* games = nullptr;
    Totals* totals = nullptr;
    std::vector<asio::ip::tcp::endpoint> endpoints;
    std::vector<std::string> hostHeaders;
    std::string nonce;  // makes this run's room names its own
    bool stopping = false;
    std::vector<double> latenciesMs;
    // Relays sent before this are counted but their times are not: the games' start is over.
    Clock::time_point measureFrom{};
    std::mt19937_64 random;

    // Connects to the target `index` (modulo their number).
    std::shared_ptr<LoadConnection> Connect(ConnectionOwner& owner, int tag, size_t index) {
        auto connection = std::make_shared<LoadConnection>(ioc, owner, tag, *totals->spread);
        totals->live.fetch_add(1);
        index %= endpoints.size();
        connection->Start(endpoints[index], hostHeaders[index], options->targets[index].path);
        return connection;
    }
};

std::string Hello(const std::string& name) {
    return online::EncodeHello(name);
}

// A connection that says hello, opens a private room of its own and waits in it, sending
// only a ping now and then, as a waiting player's client does.
class IdleClient : public ConnectionOwner {
  public:
    IdleClient(Loop& loop, int number) : loop_(loop), number_(number), ping_(loop.ioc) {}

    void Start(std::function<void()> settled) {
        settled_ = std::move(settled);
        connection_ = loop_.Connect(*this, 0, static_cast<size_t>(number_));
    }
    void Stop() {
        ping_.cancel();
        if (connection_) connection_->Close();
    }

    void OnOpen(int) override { connection_->Send(Hello("load-idle-" + std::to_string(number_))); }
    void OnMessage(int, std::string_view text) override {
        if (!held_ && text == online::EncodeHelloAnswer(online::HELLO_ACCEPTED)) {
            held_ = true;
            connection_->Send(online::EncodeJoinPrivate(
                loop_.options->variant, loop_.nonce + "i" + std::to_string(number_)));
            loop_.totals->held.fetch_add(1);
            // The first ping at a random point of the interval: the pings are spread in time.
            std::uniform_real_distribution<double> first(0, loop_.options->idlePingSeconds);
            PingAfter(first(loop_.random));
            Settle();
            return;
        }
        loop_.totals->Error("idle connection " + std::to_string(number_) + " got '" +
                            std::string(text.substr(0, 40)) + "'");
        connection_->Close();
    }
    void OnEnd(int, bool clean, const std::string& why) override {
        loop_.totals->live.fetch_sub(1);
        if (held_) loop_.totals->held.fetch_sub(1);
        if (!clean || !loop_.stopping)
            loop_.totals->Error("idle connection " + std::to_string(number_) + ": " + why);
        held_ = false;
        ping_.cancel();
        connection_.reset();
        Settle();
    }

  private:
    void PingAfter(double seconds) {
        ping_.expires_after(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        ping_.async_wait([this](const boost::system::error_code& e) {
            if (e || !connection_ || loop_.stopping) return;
            connection_->Ping();
            PingAfter(loop_.options->idlePingSeconds);
        });
    }

    void Settle() {
        if (settled_) {
            loop_.totals->idleSettled.fetch_add(1);
            // Moved out and cleared before the call, so a client settles once, either when held or
            // when it ends first. The callback starts the next idle client.
            auto next = std::move(settled_);
            settled_ = nullptr;
            next();
        }
    }

    Loop& loop_;
    int number_;
    bool held_ = false;
    std::shared_ptr<LoadConnection> connection_;
    std::function<void()> settled_;
    asio::steady_timer ping_;
};

// One game slot: two players in a private room relaying a recorded game's turns at the paced
// rate; when the game is played through, both leave and the next game starts in a new room.
class GameSlot : public ConnectionOwner {
  public:
    GameSlot(Loop& loop, int number)
        : loop_(loop), number_(number), pace_(loop.ioc), watch_(loop.ioc) {}

    // The first game starts after a random part of a second, so that the games' turns are
    // spread over time as real players' are, not sent in bursts all at one instant.
    void Start() {
        std::uniform_real_distribution<double> offset(0, std::max(1.0, 1.0 / loop_.options->rate));
        pace_.expires_after(std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(offset(loop_.random))));
        pace_.async_wait([this](const boost::system::error_code& e) {
            if (!e) StartRound();
        });
    }

    void StartRound() {
        if (loop_.stopping) return;
        const auto& games = *loop_.games;
        // Each slot steps through the recordings by the number of slots: with 4 slots and 6
        // recordings, slot 1 plays recordings 1, 5 and 3 in its first three rounds.
        game_ = &games[static_cast<size_t>(number_ + round_ * loop_.options->games) % games.size()];
        secret_ = loop_.nonce + "g" + std::to_string(number_) + "r" + std::to_string(round_);
        ++round_;
        next_ = 0;
        matched_ = 0;
        ended_ = 0;
        inFlight_ = false;
        finishing_ = false;
        // The tag is also the target index, so with two or more targets the players sit on
        // different ones and the turns must cross between them.
        for (int tag = 0; tag < 2; ++tag)
            players_[tag] = loop_.Connect(*this, tag, static_cast<size_t>(tag));
    }

    void Stop() {
        if (!inFlight_) Finish(false);  // a relay on its way is waited for
    }

    void OnOpen(int tag) override {
        players_[tag]->Send(Hello("load-g" + std::to_string(number_) + "-" + std::to_string(tag)));
    }

    void OnMessage(int tag, std::string_view text) override {
        if (finishing_) return;
        const auto message = online::DecodeServerMessage(text);
        if (!message) return Fail("unreadable frame '" + std::string(text.substr(0, 40)) + "'");
        switch (message->id) {
            case online::RM_HELLO:
                if (message->value != online::HELLO_ACCEPTED) return Fail("hello refused");
                players_[tag]->Send(online::EncodeJoinPrivate(loop_.options->variant, secret_));
                return;
            case online::RM_MATCH_FOUND:
                seatOf_[tag] = message->player;
                playerAt_[message->player] = tag;
                if (++matched_ == 2) {
                    if (seatOf_[0] == seatOf_[1]) return Fail("both players got one seat");
                    lastSent_ = Clock::now();
                    Next();
                }
                return;
            case online::RM_RELAY:
                return Relayed(tag, message->payload);
            case online::RM_SEAT_CREDENTIAL:
                return;  // the load's players never retake a seat
            case online::RM_RESULT:
                // The referee saw the recorded game end with its last turn.
                if (next_ + 1 >= game_->payloads.size() && (inFlight_ || Done())) return;
                return Fail("game ended early");
            default:
                return Fail("unexpected frame '" + std::string(text.substr(0, 40)) + "'");
        }
    }

    void OnEnd(int tag, bool clean, const std::string& why) override {
        loop_.totals->live.fetch_sub(1);
        players_[tag].reset();
        if (!clean && !finishing_) {
            loop_.totals->Error("game " + std::to_string(number_) + " player " +
                                std::to_string(tag) + ": " + why);
            Finish(true);
        }
        // Each round opens two connections, and the next must not start until both have ended,
        // since StartRound resets the shared state and replaces players_.
        if (++ended_ < 2) return;
        // Both have left: the next game, after a pause when this one failed.
        if (loop_.stopping) return;
        // With the pause, a server that refuses connections is tried again at most five times a
        // second per slot rather than in a tight loop.
        pace_.expires_after(failed_ ? std::chrono::milliseconds(200)
                                    : std::chrono::milliseconds(0));
        failed_ = false;
        pace_.async_wait([this](const boost::system::error_code& e) {
            if (!e) StartRound();
        });
    }

  private:
    bool Done() const { return next_ >= game_->payloads.size(); }

    void Next() {
        if (Done() || loop_.stopping) return Finish(false);
        const auto interval = std::chrono::duration<double>(1.0 / loop_.options->rate);
        // Timed from the previous send, not from its arrival, so latency does not lower the rate:
        // at 2 turns a second a relay that took 120 ms is followed by a 380 ms wait. If it took
        // longer than the interval, the expiry is already past and the next turn goes out at once.
        pace_.expires_at(lastSent_ + std::chrono::duration_cast<Clock::duration>(interval));
        pace_.async_wait([this](const boost::system::error_code& e) {
            if (!e && !finishing_) SendTurn();
        });
    }

    void SendTurn() {
        const int seat = game_->movers[next_];
        lastSent_ = Clock::now();
        inFlight_ = true;
        players_[playerAt_[seat]]->Send(online::EncodeRelay(game_->payloads[next_]));
        // The turn number is captured so that a time-out already queued when the relay arrived
        // cannot fail a later turn.
        const size_t turn = next_;
        watch_.expires_after(RELAY_TIMEOUT);
        watch_.async_wait([this, turn](const boost::system::error_code& e) {
            if (!e && inFlight_ && next_ == turn && !finishing_) Fail("relay lost");
        });
    }

    void Relayed(int tag, const std::string& payload) {
        if (!inFlight_ || Done() || seatOf_[tag] == game_->movers[next_] ||
            payload != game_->payloads[next_])
            return Fail("relay '" + payload + "' out of order");
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - lastSent_).count();
        if (lastSent_ >= loop_.measureFrom) loop_.latenciesMs.push_back(ms);
        loop_.totals->relays.fetch_add(1);
        inFlight_ = false;
        watch_.cancel();
        ++next_;
        Next();
    }

    void Fail(const std::string& what) {
        if (finishing_) return;
        loop_.totals->Error("game " + std::to_string(number_) + ": " + what);
        Finish(true);
    }

    void Finish(bool failed) {
        // Can be reached from a failure, the end of the game, Stop and a lost connection; the
        // first call in a round decides failed_ and later ones do nothing.
        if (finishing_) return;
        finishing_ = true;
        failed_ = failed;
        inFlight_ = false;
        pace_.cancel();
        watch_.cancel();
        for (auto& player : players_)
            if (player) player->Close();
    }

    Loop& loop_;
    int number_;
    int round_ = 0;
    const RecordedGame* game_ = nullptr;
    std::string secret_;
    std::array<std::shared_ptr<LoadConnection>, 2> players_;
    std::array<int, 2> seatOf_{};
    std::array<int, 2> playerAt_{};
    int matched_ = 0;
    int ended_ = 0;
    // Index of the turn waiting to be sent or on its way; it advances when the relay arrives, not
    // when it is sent.
    size_t next_ = 0;
    bool inFlight_ = false;
    bool finishing_ = false;
    bool failed_ = false;
    Clock::time_point lastSent_;
    asio::steady_timer pace_;
    asio::steady_timer watch_;
};

// One event loop's share: its idle connections opened a window at a time, its game slots.
struct LoopShare {
    // Declared first and so destroyed last: the clients below keep references to it and timers on
    // its io_context.
    Loop loop;
    std::vector<std::unique_ptr<IdleClient>> idle;
    std::vector<std::unique_ptr<GameSlot>> slots;
    size_t nextIdle = 0;

    void OpenNextIdle() {
        if (loop.stopping || nextIdle >= idle.size()) return;
        // Starting one client when another settles keeps up to CONNECT_WINDOW opening at once on
        // this loop, as RunLoad makes that many first calls.
        idle[nextIdle++]->Start([this] { OpenNextIdle(); });
    }
};

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // Nearest rank: five samples at p 0.5 give ceil(2.5) = 3, the third smallest, at index 2.
    // `sorted` must be in ascending order.
    const size_t index = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(index == 0 ? 0 : index - 1, sorted.size() - 1)];
}

// Waits until `done` holds or the deadline passes; true when it holds.
template <typename Condition>
bool WaitFor(Condition done, Clock::time_point deadline) {
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string RandomNonce() {
    std::random_device device;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", device());
    return text;
}

// The event loops, each with its share of the idle connections and game slots (dealt in turn),
// all connecting to the same targets.
std::vector<std::unique_ptr<LoopShare>> ShareOut(const LoadOptions& options,
                                                 const std::vector<RecordedGame>& games,
                                                 Totals& totals) {
    const int loops = std::max(1, options.threads);
    const std::string nonce = RandomNonce();
    std::vector<asio::ip::tcp::endpoint> endpoints;
    std::vector<std::string> hostHeaders;
    for (const LoadTarget& target : options.targets) {
        const auto address = asio::ip::make_address(target.host);
        endpoints.emplace_back(address, target.port);
        hostHeaders.push_back((address.is_v6() ? "[" + target.host + "]" : target.host) + ":" +
                              std::to_string(target.port));
    }
    std::vector<std::unique_ptr<LoopShare>> shares;
    for (int i = 0; i < loops; ++i) {
        auto share = std::make_unique<LoopShare>();
        share->loop.options = &options;
        share->loop.games = &games;
        share->loop.totals = &totals;
        share->loop.endpoints = endpoints;
        share->loop.hostHeaders = hostHeaders;
        share->loop.nonce = nonce + "l" + std::to_string(i);
        share->loop.random.seed(options.seed + static_cast<uint64_t>(i));
        shares.push_back(std::move(share));
    }
    for (int n = 0; n < options.connections; ++n) {
        auto& share = *shares[static_cast<size_t>(n % loops)];
        share.idle.push_back(std::make_unique<IdleClient>(share.loop, n));
    }
    for (int g = 0; g < options.games && !games.empty(); ++g) {
        auto& share = *shares[static_cast<size_t>(g % loops)];
        share.slots.push_back(std::make_unique<GameSlot>(share.loop, g));
        share.loop.latenciesMs.reserve(static_cast<size_t>(
            std::min(1e7, options.rate * options.durationSeconds * (1 + options.games / loops))));
    }
    return shares;
}

// The shares' event loops, each run by a thread of its own until Stop.
class RunningLoops {
  public:
    explicit RunningLoops(std::vector<std::unique_ptr<LoopShare>>& shares) : shares_(shares) {
        for (auto& share : shares_) {
            guards_.push_back(asio::make_work_guard(share->loop.ioc));
            threads_.emplace_back([&ioc = share->loop.ioc] { ioc.run(); });
        }
    }
    RunningLoops(const RunningLoops&) = delete;
    RunningLoops& operator=(const RunningLoops&) = delete;
    ~RunningLoops() { Stop(); }

    // Runs `action` on every share, on the share's own loop.
    template <typename Action>
    void OnEach(Action action) {
        for (auto& share : shares_)
            asio::post(share->loop.ioc, [&share, action] { action(*share); });
    }

    void Stop() {
        guards_.clear();
        for (auto& share : shares_)
            share->loop.ioc.stop();
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }

  private:
    std::vector<std::unique_ptr<LoopShare>>& shares_;
    std::vector<std::thread> threads_;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
};

// The idle connections, a window at a time on each loop, within a time proportional to their
// number; then the server's memory with them held, when its process is known.
void OpenIdleConnections(RunningLoops& loops, const LoadOptions& options, Totals& totals,
                         LoadReport& report) {
    loops.OnEach([](LoopShare& share) {
        for (int i = 0; i < CONNECT_WINDOW; ++i)
            share.OpenNextIdle();
    });
    const auto connectBound = Clock::now() + std::chrono::seconds(15 + options.connections / 500);
    if (!WaitFor([&] { return totals.idleSettled.load() >= options.connections; }, connectBound))
        totals.Error("the idle connections were not all open in time");
    if (options.serverPid > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the server settles
        report.serverRssKibHeld = ResidentKib(options.serverPid);
        const int held = totals.held.load();
        if (held > 0)
            report.memoryKibPerConnection =
                static_cast<double>(report.serverRssKibHeld - report.serverRssKibBefore) / held;
    }
}

// What the games' phase measured: its length and the relays made within it.
struct GamesPhase {
    double elapsedSeconds = 0;
    uint64_t relays = 0;
};

// The games, for the duration; the connections held at its end go into the report.
GamesPhase PlayGames(RunningLoops& loops, const LoadOptions& options, Totals& totals,
                     LoadReport& report) {
    const auto gamesStart = Clock::now();
    const auto measureFrom = gamesStart + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(options.warmupSeconds));
    loops.OnEach([measureFrom](LoopShare& share) {
        share.loop.measureFrom = measureFrom;
        for (auto& slot : share.slots)
            slot->Start();
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(options.durationSeconds));
    GamesPhase phase;
    phase.elapsedSeconds = std::chrono::duration<double>(Clock::now() - gamesStart).count();
    report.held = totals.held.load();
    phase.relays = totals.relays.load();
    return phase;
}

// Everyone leaves; a relay on its way is still waited for, within the relay time-out.
void CloseEverything(RunningLoops& loops, Totals& totals) {
    loops.OnEach([](LoopShare& share) {
        share.loop.stopping = true;
        for (auto& slot : share.slots)
            slot->Stop();
        for (auto& idle : share.idle)
            idle->Stop();
    });
    if (!WaitFor([&] { return totals.live.load() <= 0; },
                 Clock::now() + RELAY_TIMEOUT + std::chrono::seconds(5)))
        totals.Error(std::to_string(totals.live.load()) + " connections did not close in time");
    loops.Stop();
}

// The relays' rate over the games' phase and their latencies over every loop.
void ReportRelays(const std::vector<std::unique_ptr<LoopShare>>& shares, const GamesPhase& phase,
                  const Totals& totals, LoadReport& report) {
    std::vector<double> latencies;
    for (auto& share : shares)
        latencies.insert(latencies.end(), share->loop.latenciesMs.begin(),
                         share->loop.latenciesMs.end());
    std::sort(latencies.begin(), latencies.end());
    report.relays = totals.relays.load();
    report.relaysPerSecond =
        phase.elapsedSeconds > 0 ? static_cast<double>(phase.relays) / phase.elapsedSeconds : 0;
    report.p50Ms = Percentile(latencies, 0.5);
    report.p99Ms = Percentile(latencies, 0.99);
    report.p999Ms = Percentile(latencies, 0.999);
    report.maxMs = latencies.empty() ? 0 : latencies.back();
}

}  // namespace

long ResidentKib(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The value follows the label after blanks, which strtol skips, and parsing stops at the unit.
    // If the file cannot be read, as for a process that has ended, the result is 0.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

LoadReport RunLoad(const LoadOptions& options, const std::vector<RecordedGame>& games,
                   std::ostream& log) {
    Totals totals;
    totals.log = &log;
    totals.spread = std::make_unique<SourceSpread>(options.sources);
    std::vector<std::unique_ptr<LoopShare>> shares = ShareOut(options, games, totals);

    LoadReport report;
    report.connections = options.connections;
    if (options.serverPid > 0) report.serverRssKibBefore = ResidentKib(options.serverPid);

    std::string noMetrics;
    const auto serverBefore = ReadServerCounts(options.targets, noMetrics);
    std::optional<ServerCounts> serverHeld;
    RunningLoops loops(shares);
    OpenIdleConnections(loops, options, totals, report);
    if (serverBefore) serverHeld = ReadServerCounts(options.targets, noMetrics);
    const GamesPhase phase = PlayGames(loops, options, totals, report);
    CloseEverything(loops, totals);
    ReportRelays(shares, phase, totals, report);
    report.connectionsPerSourceMax = totals.spread->PeakPerSource();
    const auto serverAfter =
        serverHeld ? ReadServerCounts(options.targets, noMetrics) : std::nullopt;
    if (serverAfter) {
        report.server =
            LoadReport::Server{serverHeld->connections, serverAfter->relays - serverBefore->relays,
                               serverAfter->rejectedMessages - serverBefore->rejectedMessages,
                               serverAfter->refusedConnections - serverBefore->refusedConnections};
    } else {
        log << "stackmate-cli load: the server's counts are not reported: " << noMetrics << "\n";
    }
    report.errors = totals.errors.load();
    return report;
}

std::string FormatReport(const LoadReport& report) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "connections %d held %d\nrelays %llu per_s %.1f p50_ms %.3f p99_ms %.3f "
                  "p999_ms %.3f max_ms %.3f\nerrors %llu\nconnections_per_source_max %d\n",
                  report.connections, report.held, static_cast<unsigned long long>(report.relays),
                  report.relaysPerSecond, report.p50Ms, report.p99Ms, report.p999Ms, report.maxMs,
                  static_cast<unsigned long long>(report.errors), report.connectionsPerSourceMax);
    std::string text = line;
    if (report.server) {
        std::snprintf(line, sizeof line,
                      "server connections_held %lld relays %llu rejected %llu refused %llu\n",
                      static_cast<long long>(report.server->connectionsHeld),
                      static_cast<unsigned long long>(report.server->relays),
                      static_cast<unsigned long long>(report.server->rejectedMessages),
                      static_cast<unsigned long long>(report.server->refusedConnections));
        text += line;
    }
    if (report.memoryKibPerConnection) {
        std::snprintf(line, sizeof line, "memory_kib_per_connection %.2f\n",
                      *report.memoryKibPerConnection);
        text += line;
    }
    return text;
}

}  // namespace stackmate::load
