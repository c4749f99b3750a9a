// Measures the store under the archive's load: the end of rated games (both rating updates and
// the archive's insert, through the store's threads) at a fixed rate, the database bytes of an
// archived game, and a player's history page and the leaderboard on a large archive, from the
// store and (with --http) through a running server's API.
//   archive_bench [--database sqlite:PATH|postgresql://...] [--rate R] [--seconds S]
//                 [--games N] [--accounts A] [--queries Q] [--http PORT]
// Without --database it runs on SQLite in a temporary folder at a small scale.
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "server/store/schema.h"
#include "server/store/store_pool.h"

namespace {

using namespace stackmate::server;
using namespace stackmate::server::store;
using Clock = std::chrono::steady_clock;

// The turns in each generated game; the bytes-per-game line prints it too, since the size of an
// archived game depends on it.
constexpr int TURNS = 150;

// The defaults give a small run: 200 games a second for 5 seconds make 1,000 rated ends, and the
// archive is filled up to 20,000 games. An httpPort of 0 means the store is measured directly; a
// positive one makes main run the HTTP queries and nothing else.
struct Options {
    std::string database;
    double rate = 200;
    double seconds = 5;
    int64_t games = 20000;
    int accounts = 2000;
    int queries = 2000;
    int httpPort = 0;
};

// Takes its values by copy, so sorting leaves the caller's samples in their order. The index is
// rounded down: for 2,000 values and p 0.99 it is 0.99 * 1999 = 1979.01, so element 1979. A p of
// 1.0 gives the maximum, and an empty list gives 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

void Report(const std::string& what, const std::vector<double>& ms) {
    std::printf("%s count %zu p50_ms %.3f p99_ms %.3f max_ms %.3f\n", what.c_str(), ms.size(),
                Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1.0));
}

// Wall-clock time, for the timestamps that are stored. Durations are taken from the steady Clock
// instead, which a change of the system time does not move.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The prefix is matched at position 0 only and its 7 characters are cut off, leaving the path.
// Every other target is passed whole to PostgreSQL.
std::unique_ptr<SqlConnection> Open(const std::string& target) {
    return target.rfind("sqlite:", 0) == 0 ? OpenSqlite(target.substr(7)) : OpenPostgres(target);
}

// A game of 150 turns (the placements and moves of a real game's length) between two accounts.
FinishedGame MakeGame(int64_t number, int64_t white, int64_t black, bool rated, std::mt19937& rng) {
    FinishedGame game;
    // The number alone may come up in more than one phase of a run, so a random draw is added to
    // the key.
    game.key = "bench/" + std::to_string(number) + "/" + std::to_string(rng());
    game.format = 0;
    game.rated = rated;
    // The draw gives -1, 0 or 1. A negative winner means nobody won, which is why the reason then
    // becomes a repetition instead of a mate.
    game.winner = static_cast<int>(rng() % 3) - 1;
    game.reason = game.winner < 0 ? "repetition" : "mate";
    game.startedAt = NowMs() - 600'000;
    game.endedAt = NowMs();
    game.sides[0] = {white, "player " + std::to_string(white), {}, {}};
    game.sides[1] = {black, "player " + std::to_string(black), {}, {}};
    int64_t at = 0;
    for (int t = 0; t < TURNS; ++t) {
        // Each turn adds between 1,000 and 8,999 to the running time, so the times in a game
        // strictly increase.
        at += 1000 + static_cast<int64_t>(rng() % 8000);
        // The first 52 turns have the shorter form, a 0 and three numbers; the other 98 have a 1
        // and four numbers. The mix matters because the text length goes into the bytes per game.
        const std::string turn =
            t < 52 ? "0 " + std::to_string(rng() % 12) + " " + std::to_string(rng() % 9) + " " +
                         std::to_string(rng() % 9)
                   : "1 " + std::to_string(rng() % 9) + " " + std::to_string(rng() % 9) + " " +
                         std::to_string(rng() % 9) + " " + std::to_string(rng() % 9);
        game.turns.push_back({at, turn});
    }
    return game;
}

// The accounts 1..n exist (made when missing).
void EnsureAccounts(Store& store, int n) {
    // The row count stands for the highest id, so this relies on ids running from 1 without gaps.
    // The other functions draw ids straight from 1..accounts, and the HTTP queries build their
    // paths from the names "player N" given here. With enough accounts present the loop adds none.
    const auto rows = store.Connection().Query("SELECT COUNT(*) FROM accounts");
    const int64_t have = rows.empty() ? 0 : rows[0].Int(0);
    WriteTransaction transaction(store.Connection());
    for (int64_t i = have + 1; i <= n; ++i)
        store.CreateAccount("player " + std::to_string(i), "player " + std::to_string(i),
                            "$argon2id$bench", NowMs());
    transaction.Commit();
}

int64_t DatabaseBytes(Store& store, bool sqlite) {
    if (sqlite) {
        // Moves the write-ahead log into the database file and empties the log. The size is then
        // pages times page size: 2,500 pages of 4,096 bytes count as 10,240,000.
        store.Connection().ExecuteScript("PRAGMA wal_checkpoint(TRUNCATE)");
        const auto pages = store.Connection().Query("PRAGMA page_count");
        const auto size = store.Connection().Query("PRAGMA page_size");
        return pages.at(0).Int(0) * size.at(0).Int(0);
    }
    store.Connection().ExecuteScript("CHECKPOINT");
    return store.Connection().Query("SELECT pg_database_size(current_database())").at(0).Int(0);
}

// Rated games ended at `rate` a second for `seconds`, each recorded through the pool as the
// server records them: the time from the end to the recorded answer.
void RatedEnds(const Options& o, const DatabaseTarget& target) {
    std::string error;
    auto pool = StorePool::Open(target, 4, error);
    if (!pool) {
        std::cerr << error << "\n";
        std::exit(1);
    }
    boost::asio::io_context loop;
    std::mt19937 rng(7);
    // The fraction is dropped: a rate of 0.5 over 5 seconds gives 2 games.
    const int64_t total = static_cast<int64_t>(o.rate * o.seconds);
    std::vector<double> ms;
    int64_t sent = 0;
    boost::asio::steady_timer pace(loop);
    const auto start = Clock::now();
    const auto interval = std::chrono::duration<double>(1.0 / o.rate);
    std::function<void()> next = [&] {
        if (sent == total) return;
        const int64_t white = 1 + static_cast<int64_t>(rng() % static_cast<unsigned>(o.accounts));
        int64_t black = 1 + static_cast<int64_t>(rng() % static_cast<unsigned>(o.accounts));
        // Moves on to the next account, wrapping at the end, so that nobody plays themselves: with
        // 2,000 accounts 7 meets 8, and 2000 meets 1. This needs at least two accounts.
        if (black == white) black = white % o.accounts + 1;
        // Built before the clock is read, so making the game is not timed. The shared pointer
        // keeps it alive for the job after this call has returned.
        auto game = std::make_shared<FinishedGame>(MakeGame(sent, white, black, true, rng));
        const auto ended = Clock::now();
        // The time covers waiting in the pool, the recording and the way back to this loop.
        // Passing the loop's executor asks for the answer on this thread, where ms is used without
        // a lock.
        pool->Run([game](Store& s) { return s.RecordGame(*game); }, loop.get_executor(),
                  [&ms, ended](StoreResult<RecordOutcome> result) {
                      if (!result.value) std::cerr << "not recorded: " << result.error << "\n";
                      // A failed recording adds its time as well, because the wait below counts
                      // answers up to the total.
                      ms.push_back(
                          std::chrono::duration<double, std::milli>(Clock::now() - ended).count());
                  });
        ++sent;
        // Each deadline is reckoned from the common start, not from the previous game, so delays
        // do not add up. At 200 a second game 3 is due 15 ms after the start; a deadline already
        // past fires at once and the rate catches up. Sending never waits for answers.
        pace.expires_at(start + std::chrono::duration_cast<Clock::duration>(interval * sent));
        pace.async_wait([&](const boost::system::error_code&) { next(); });
    };
    next();
    // Waits for answers, not for sends, since the last games can still be in the pool when the
    // timer has stopped. The handlers refer to locals of this function, so it must not return
    // earlier.
    while (static_cast<int64_t>(ms.size()) < total)
        loop.run_for(std::chrono::milliseconds(100));
    char what[96];
    std::snprintf(what, sizeof what, "rated_game_end rate %.0f", o.rate);
    Report(what, ms);
}

// Fills the archive up to `games` games (unrated, between random accounts), a thousand a
// transaction, with the ratings of settled players for the leaderboard.
void Fill(Store& store, const Options& o) {
    auto& c = store.Connection();
    const int64_t have = c.Query("SELECT COUNT(*) FROM games").at(0).Int(0);
    // A database that is already large enough is left alone, its ratings included. Games recorded
    // by the earlier phases count: with the defaults about 2,000 are there and 18,000 are added.
    if (have >= o.games) return;
    const auto start = Clock::now();
    std::mt19937 rng(11);
    for (int64_t n = have; n < o.games;) {
        WriteTransaction transaction(c);
        for (int i = 0; i < 1000 && n < o.games; ++i, ++n) {
            const int64_t white =
                1 + static_cast<int64_t>(rng() % static_cast<unsigned>(o.accounts));
            const int64_t black = white % o.accounts + 1;
            FinishedGame game = MakeGame(n, white, black, false, rng);
            // Writes the row directly instead of through RecordGame; the returned id links the
            // game to both players below.
            const int64_t id =
                c.Query(
                     "INSERT INTO games (game_key, format, rated, private_room, winner, reason, "
                     "started_at, ended_at, white_id, black_id, white_name, black_name, turns) "
                     "VALUES ($1, 0, 0, 0, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING id",
                     {game.key, int64_t{game.winner}, game.reason, game.startedAt, game.endedAt,
                      white, black, game.sides[0].name, game.sides[1].name,
                      FormatTurns(game.turns)})
                    .at(0)
                    .Int(0);
            for (int64_t account : {white, black})
                c.Execute("INSERT INTO player_games (account_id, game_id) VALUES ($1, $2)",
                          {account, id});
        }
        transaction.Commit();
        if (n % 100000 == 0) std::fprintf(stderr, "filled %lld games\n", static_cast<long long>(n));
    }
    WriteTransaction transaction(c);
    // Accounts that already have a rating from the rated games keep it; only their game count and
    // deviation are overwritten. New rows get a rating of 1200 to 2199 and a deviation of 60 to
    // 99.
    for (int64_t a = 1; a <= o.accounts; ++a)
        c.Execute(
            "INSERT INTO ratings (account_id, format, rating, deviation, volatility, games, "
            "wins, draws, losses, rated_at) VALUES ($1, 0, $2, $3, 0.06, 50, 20, 10, 20, $4) "
            "ON CONFLICT (account_id, format) DO UPDATE SET games = 50, deviation = $3",
            {a, 1200.0 + static_cast<double>(rng() % 1000), 60.0 + rng() % 40, NowMs()});
    transaction.Commit();
    std::printf("filled %lld games in %.1f s\n", static_cast<long long>(o.games - have),
                std::chrono::duration<double>(Clock::now() - start).count());
}

void StoreQueries(Store& store, const Options& o) {
    std::mt19937 rng(13);
    std::vector<double> first, deeper, board;
    for (int q = 0; q < o.queries; ++q) {
        const int64_t account = 1 + static_cast<int64_t>(rng() % static_cast<unsigned>(o.accounts));
        auto t = Clock::now();
        const auto page = store.PlayerGames(account, 0, 20, 0);
        first.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        // An account without games has no last id to continue from, so the next-page line can show
        // a smaller count than the others.
        if (!page.empty()) {
            t = Clock::now();
            store.PlayerGames(account, page.back().id, 100, 0);
            deeper.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        }
        t = Clock::now();
        store.Leaderboard(0, 100);
        board.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    Report("store_history_first_page limit 20", first);
    Report("store_history_next_page limit 100", deeper);
    Report("store_leaderboard", board);
}

// Opens a new connection for each request, so the time includes connecting as well as reading the
// whole answer. A status other than 200 is reported but still timed, while a network error throws.
double Get(boost::asio::io_context& ioc, int port, const std::string& target) {
    namespace http = boost::beast::http;
    const auto t = Clock::now();
    boost::beast::tcp_stream stream(ioc);
    stream.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    http::request<http::empty_body> request{http::verb::get, target, 11};
    request.set(http::field::host, "127.0.0.1");
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    if (response.result() != http::status::ok)
        std::cerr << target << ": " << response.result_int() << "\n";
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void HttpQueries(const Options& o) {
    boost::asio::io_context ioc;
    std::mt19937 rng(17);
    std::vector<double> page, board;
    for (int q = 0; q < o.queries; ++q) {
        const int account = 1 + static_cast<int>(rng() % static_cast<unsigned>(o.accounts));
        // The %20 is the space in the account name. The server's database must already hold these
        // accounts, as this mode creates none.
        page.push_back(Get(ioc, o.httpPort,
                           "/api/players/player%20" + std::to_string(account) + "/games?limit=20"));
        board.push_back(Get(ioc, o.httpPort, "/api/leaderboard?format=0"));
    }
    Report("http_history_page limit 20", page);
    Report("http_leaderboard", board);
}

Options Parse(int argc, char** argv) {
    Options o;
    // Options come in pairs of name and value, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--database")
            o.database = value;
        else if (key == "--rate")
            o.rate = std::stod(value);
        else if (key == "--seconds")
            o.seconds = std::stod(value);
        else if (key == "--games")
            o.games = std::stoll(value);
        else if (key == "--accounts")
            o.accounts = std::stoi(value);
        else if (key == "--queries")
            o.queries = std::stoi(value);
        else if (key == "--http")
            o.httpPort = std::stoi(value);
        else {
            std::cerr << "archive_bench: unknown option " << key << "\n";
            std::exit(2);
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    if (o.httpPort > 0) {
        HttpQueries(o);
        return 0;
    }
    // Stays empty when a database was named, so the removal at the end touches only a folder made
    // here.
    std::filesystem::path folder;
    if (o.database.empty()) {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/stackmate-archive-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        o.database = "sqlite:" + (folder / "bench.db").string();
    }
    std::string error;
    const auto target = ParseDatabaseTarget(o.database, error);
    if (!target || target->kind == DatabaseTarget::NONE) {
        std::cerr << "archive_bench: --database: " << error << "\n";
        return 2;
    }
    const bool sqlite = target->kind == DatabaseTarget::SQLITE;
    auto store = std::make_unique<Store>(Open(o.database));
    // The tables must exist before the accounts are made and before the pool opens its own access
    // to the same database.
    Migrate(store->Connection());
    EnsureAccounts(*store, o.accounts);

    // The bytes of 1000 archived games of 150 turns each.
    {
        const int64_t before = DatabaseBytes(*store, sqlite);
        std::mt19937 rng(3);
        // Negative numbers keep these games apart from the rated ones, which count from 0.
        // Neighbouring accounts play each other, wrapping at the last.
        for (int i = 0; i < 1000; ++i)
            store->RecordGame(
                MakeGame(-1 - i, 1 + i % o.accounts, 1 + (i + 1) % o.accounts, false, rng));
        std::printf("archived_game turns %d bytes_per_game %lld\n", TURNS,
                    static_cast<long long>((DatabaseBytes(*store, sqlite) - before) / 1000));
    }
    // The rated ends run before the fill, so they meet a smaller archive; the queries come last to
    // be timed on the full one.
    RatedEnds(o, *target);
    Fill(*store, o);
    StoreQueries(*store, o);
    // Closes the database before its folder is deleted.
    store.reset();
    if (!folder.empty()) std::filesystem::remove_all(folder);
    return 0;
}
