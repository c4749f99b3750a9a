// The store on both of its databases: SQLite in a temporary folder and a PostgreSQL cluster the
// test starts itself. The same cases run on each.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <thread>

#include "server/store/schema.h"
#include "server/store/store.h"
#include "support/online/postgres_process.h"
#include "support/temp_dir.h"

namespace stackmate::server::store {
namespace {

using test::PostgresProcess;
using test::TempDir;

// A fixed time in milliseconds that the tests pass to the store in place of the real clock, so
// that limits such as NOW + 1000 can be checked to the exact value.
constexpr int64_t NOW = 1'750'000'000'000;

// One PostgreSQL for the whole program (stopped at its exit); each test gets a database of
// its own on it.
PostgresProcess* SharedPostgres() {
    // Being a local static, it is constructed on the first call, so a run with only the SQLite
    // cases doesn't launch PostgreSQL.
    static PostgresProcess postgres;
    return &postgres;
}

// The test parameter chooses the database. SetUp only settles target_, a file path or a URL, and
// each call of Open() then makes a separate connection to that same database, which is how the
// tests get several stores on one set of data.
class StoreTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        if (GetParam() == Dialect::SQLITE) {
            target_ = (folder_ / "stackmate.db").string();
            return;
        }
        if (!PostgresProcess::Available())
            GTEST_SKIP() << "PostgreSQL is not installed (scripts/install-deps.sh installs it)";
        PostgresProcess* postgres = SharedPostgres();
        ASSERT_TRUE(postgres->Started()) << postgres->Log();
        // The cluster is shared by the whole program, so the names must not repeat. The counter is
        // static and gives store_test_1, store_test_2 and so on across tests.
        static std::atomic<int> next{0};
        const std::string name = "store_test_" + std::to_string(++next);
        PGconn* admin = PQconnectdb(postgres->Url().c_str());
        // CREATE DATABASE takes no bound parameters, so the name is joined into the text; it
        // consists of a fixed prefix and a number.
        PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
        // Checked before PQfinish, because the error message belongs to the connection and goes
        // away with it.
        ASSERT_EQ(PQresultStatus(made), PGRES_COMMAND_OK) << PQerrorMessage(admin);
        PQclear(made);
        PQfinish(admin);
        target_ =
            "postgresql://stackmate@127.0.0.1:" + std::to_string(postgres->Port()) + "/" + name;
    }

    // Migrates on every call, so the first Open() in a test creates the schema and later ones find
    // it up to date. The Store then owns the connection.
    std::unique_ptr<Store> Open() {
        auto connection =
            GetParam() == Dialect::SQLITE ? OpenSqlite(target_) : OpenPostgres(target_);
        Migrate(*connection);
        return std::make_unique<Store>(std::move(connection));
    }

    // Uses the name as the lookup key too. A refused account gives 0, the id that stands for a
    // guest in a game.
    static int64_t Account(Store& store, const std::string& name) {
        return store.CreateAccount(name, name, "hash of " + name, NOW).value_or(0);
    }

    // Builds a one-minute game whose key identifies it: recording the same key again means the
    // same game. The winner is an index into sides, 0 for white and 1 for black.
    static FinishedGame Game(const std::string& key, int64_t white, int64_t black, int winner,
                             bool rated = true, bool privateRoom = false) {
        FinishedGame game;
        game.key = key;
        // The tests therefore read ratings at index 2, and index 0 serves as a format that must
        // stay untouched.
        game.format = 2;
        game.rated = rated;
        game.privateRoom = privateRoom;
        game.winner = winner;
        game.reason = "mate";
        game.startedAt = NOW;
        game.endedAt = NOW + 60'000;
        // The two empty values are left for the store: after a rated game is recorded, the rating
        // is read back from the side's after field.
        game.sides[0] = {white, "White " + std::to_string(white), {}, {}};
        game.sides[1] = {black, "Black " + std::to_string(black), {}, {}};
        game.turns = {{1200, "0 0 7 4"}, {2500, "0 0 1 4"}, {59'000, "1 2 3 3 3"}};
        return game;
    }

    TempDir folder_;
    std::string target_;
};

TEST_P(StoreTest, MigrationsApplyOnceAndANewerSchemaIsRefused) {
    auto store = Open();
    Migrate(store->Connection());  // again: nothing to do
    auto again = Open();
    const auto rows = again->Connection().Query("SELECT version FROM schema_migrations");
    // The schema has been migrated three times by now, and a single row shows that the repeats
    // added nothing.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int(0), LatestSchemaVersion());
    // Imitates a database that a later program has already upgraded. Version 99 lies above
    // LatestSchemaVersion(), so migrating must throw rather than work on a schema it doesn't know.
    again->Connection().Execute(
        "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)", {int64_t{99}, NOW});
    EXPECT_THROW(Migrate(again->Connection()), SqlError);
}

TEST_P(StoreTest, NamesAndHashesComeBackAsSentAndATakenNameIsRefused) {
    auto store = Open();
    // The samples hold what would break a statement put together from text: quotes that end a
    // literal, placeholders in the style of either database, a backslash escape and multi-byte
    // UTF-8.
    for (const std::string name :
         {"Robert'); DROP TABLE accounts;--", "a\" OR \"1\"=\"1", "$1 ?1 %s \\x00", "Ånna 🎲"}) {
        // Name, key and hash are three different strings, so a mix-up between columns would show
        // in the checks below.
        const auto id = store->CreateAccount(name, "key " + name, "hash '; --" + name, NOW);
        ASSERT_TRUE(id) << name;
        const auto found = store->FindAccount("key " + name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->id, *id);
        EXPECT_EQ(found->name, name);
        EXPECT_EQ(found->passwordHash, "hash '; --" + name);
    }
    // The display name is new and only the key repeats, so it is the key that must be unique. The
    // refusal is an empty result, not an exception.
    EXPECT_FALSE(store->CreateAccount("Other", "key Ånna 🎲", "x", NOW));
    EXPECT_FALSE(store->FindAccount("nobody"));
}

TEST_P(StoreTest, SessionsExpireAndEndWhenDeleted) {
    auto store = Open();
    const int64_t ann = Account(*store, "ann");
    store->AddSession("digest-a", ann, NOW, NOW + 1000);
    store->AddSession("digest-b", ann, NOW, NOW + 5000);
    const auto found = store->FindSession("digest-a", NOW + 10);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->account.id, ann);
    EXPECT_EQ(found->tokenHash, "digest-a");
    // The end time itself no longer counts as valid: a session that runs to NOW + 1000 is gone at
    // exactly that moment.
    EXPECT_FALSE(store->FindSession("digest-a", NOW + 1000));  // expired
    // Only digest-a has reached its end here; digest-b runs until NOW + 5000 and must survive the
    // cleanup.
    EXPECT_EQ(store->DeleteExpiredSessions(NOW + 1000), 1);
    store->DeleteSession("digest-b");
    // At NOW + 10 this session would still be valid, so only the deletion can explain that it
    // isn't found.
    EXPECT_FALSE(store->FindSession("digest-b", NOW + 10));
}

TEST_P(StoreTest, ARatedGameIsRecordedAndRatedOnceHoweverOftenItIsSent) {
    auto store = Open();
    const int64_t ann = Account(*store, "ann");
    const int64_t bob = Account(*store, "bob");
    const FinishedGame game = Game("room/0", ann, bob, 0);
    const RecordOutcome first = store->RecordGame(game);
    EXPECT_TRUE(first.fresh);
    // The ratings are optional values, so their presence is asserted before the lines below
    // dereference them.
    ASSERT_TRUE(first.before[0] && first.after[0] && first.after[1]);
    EXPECT_EQ(first.before[0]->rating, INITIAL_RATING);
    EXPECT_GT(first.after[0]->rating, INITIAL_RATING);
    EXPECT_LT(first.after[1]->rating, INITIAL_RATING);
    // The second call has the same key, so it must return the id and ratings of the first
    // recording and not calculate new ones from the ratings that have already moved.
    const RecordOutcome again = store->RecordGame(game);
    EXPECT_FALSE(again.fresh);
    EXPECT_EQ(again.id, first.id);
    ASSERT_TRUE(again.after[0]);
    EXPECT_NEAR(again.after[0]->rating, first.after[0]->rating, 1e-9);
    // The ratings moved once, and match the archive.
    const FormatRatings ratings = store->Ratings(ann);
    EXPECT_EQ(ratings[2].games, 1);
    EXPECT_EQ(ratings[2].wins, 1);
    EXPECT_NEAR(ratings[2].rating, first.after[0]->rating, 1e-9);
    EXPECT_EQ(ratings[0].games, 0);
    EXPECT_EQ(store->Ratings(bob)[2].losses, 1);
    const auto stored = store->Game(first.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->rated);
    EXPECT_EQ(stored->sides[1].name, "Black " + std::to_string(bob));
    ASSERT_TRUE(stored->sides[1].after);
    EXPECT_NEAR(stored->sides[1].after->rating, first.after[1]->rating, 1e-6);
    ASSERT_EQ(stored->turns.size(), 3u);
    EXPECT_EQ(stored->turns[2].payload, "1 2 3 3 3");
    EXPECT_EQ(stored->turns[2].atMs, 59'000);
    // A guest's game and a game against oneself are kept unrated.
    const RecordOutcome guest = store->RecordGame(Game("room/1", ann, 0, 1));
    // The game was sent with rated set to true, yet side 1 has account 0, so the store itself has
    // to turn the rating off. Ann's count therefore stays at 1 below.
    EXPECT_FALSE(guest.after[0]);
    EXPECT_FALSE(store->Game(guest.id)->rated);
    EXPECT_EQ(store->Ratings(ann)[2].games, 1);
}

TEST_P(StoreTest, TwoConnectionsRecordingOneGameAtOnceRateItOnce) {
    auto setup = Open();
    const int64_t ann = Account(*setup, "ann");
    const int64_t bob = Account(*setup, "bob");
    // Both connections are opened one after the other before any thread starts, so the race is
    // about recording alone and not about migrating.
    std::array<std::unique_ptr<Store>, 2> stores = {Open(), Open()};
    for (int round = 0; round < 10; ++round) {
        // Each round needs a new key, or only the first would be fresh. The winner alternates,
        // which gives Ann five wins in ten games.
        const FinishedGame game = Game("race/" + std::to_string(round), ann, bob, round % 2);
        std::atomic<int> fresh{0};
        std::vector<std::thread> threads;
        for (auto& store : stores)
            threads.emplace_back([&, s = store.get()] { fresh += s->RecordGame(game).fresh; });
        // Both threads must end before the counter is read, and before game and fresh, which they
        // hold by reference, go out of scope.
        for (auto& thread : threads)
            thread.join();
        // Each fresh recording adds 1. A sum of 0 would mean the game was lost, and 2 that both
        // connections had rated it.
        EXPECT_EQ(fresh, 1) << "round " << round;
    }
    EXPECT_EQ(setup->Ratings(ann)[2].games, 10);
    EXPECT_EQ(setup->Ratings(bob)[2].games, 10);
    EXPECT_EQ(setup->Ratings(ann)[2].wins, 5);
}

TEST_P(StoreTest, HistoryPagesNewestFirstAndShowsPrivateGamesOnlyToTheirPlayers) {
    auto store = Open();
    const int64_t ann = Account(*store, "ann");
    const int64_t bob = Account(*store, "bob");
    const int64_t eve = Account(*store, "eve");
    std::vector<int64_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(store->RecordGame(Game("h/" + std::to_string(i), ann, bob, 0, false)).id);
    const int64_t secret = store->RecordGame(Game("h/private", ann, bob, 1, false, true)).id;
    // The arguments are the player, the id to continue below, the page size and the viewer. An id
    // of 0 starts at the newest game, so Eve gets games 4, 3 and 2.
    const auto page = store->PlayerGames(ann, 0, 3, eve);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].id, ids[4]);  // the private game is not Eve's to see
    EXPECT_EQ(page[2].id, ids[2]);
    EXPECT_TRUE(page[0].turns.empty());  // a list holds no turns
    // The last id of one page is the start of the next and is not repeated. Games 1 and 0 remain,
    // so the page is shorter than the three asked for.
    const auto next = store->PlayerGames(ann, page.back().id, 3, eve);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[1].id, ids[0]);
    // For either of its players the private game leads the list, since it was recorded last.
    EXPECT_EQ(store->PlayerGames(ann, 0, 10, bob)[0].id, secret);
    EXPECT_EQ(store->PlayerGames(bob, 0, 10, ann)[0].id, secret);
    EXPECT_TRUE(store->PlayerGames(eve, 0, 10, eve).empty());
    EXPECT_FALSE(store->Game(secret + 100));
}

TEST_P(StoreTest, TheLeaderboardHoldsPlayersWithEnoughGamesAndALowDeviation) {
    auto store = Open();
    const int64_t strong = Account(*store, "strong");
    const int64_t weak = Account(*store, "weak");
    const int64_t newcomer = Account(*store, "newcomer");
    // The weaker player wins whenever i is a multiple of 4, that is 10 games of 40. This keeps
    // both on the board with a clear order between them.
    for (int i = 0; i < 40; ++i)
        store->RecordGame(Game("l/" + std::to_string(i), strong, weak, i % 4 == 0 ? 1 : 0));
    // The newcomer wins, but one game is too few, so the board below still has two entries.
    store->RecordGame(Game("l/new", newcomer, weak, 0));
    const auto board = store->Leaderboard(2, 100);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].name, "strong");
    EXPECT_EQ(board[1].name, "weak");
    EXPECT_GT(board[0].rating.rating, board[1].rating.rating);
    EXPECT_LE(board[0].rating.deviation, PROVISIONAL_DEVIATION);
    // Every game above was played in format 2, so the board of format 0 stays empty.
    EXPECT_TRUE(store->Leaderboard(0, 100).empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTest,
                         ::testing::Values(Dialect::SQLITE, Dialect::POSTGRESQL),
                         [](const auto& info) {
                             // GoogleTest appends this to each test's name, so it must be unique
                             // and made of letters, digits or underscores. It also lets a filter
                             // pick one database.
                             return info.param == Dialect::SQLITE ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
}  // namespace stackmate::server::store
