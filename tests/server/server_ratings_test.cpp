// Rated quick matches through the real server: both ratings move once when a game ends (by a
// concession or a player leaving), a game without a turn is aborted and unrated, players are
// paired by rating, and on PostgreSQL the archive holds when the database goes away for a while,
// when two nodes share it, and when the refereeing node is killed.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "server/account_names.h"
#include "server/account_wire.h"
#include "support/online/postgres_process.h"
#include "support/temp_dir.h"

namespace stackmate::test {
namespace {

using namespace std::chrono_literals;
using server::store::Store;

// Shared by the accounts these tests sign in with, so only the name tells one player from another.
const std::string PASSWORD = "correct horse";

// Finds the account by the key that AccountNameKey derives from the name. An unknown name gives 0
// instead of stopping the test, so the checks that use the id have to expose it.
int64_t AccountId(Store& store, const std::string& name) {
    const auto account = store.FindAccount(server::AccountNameKey(name));
    return account ? account->id : 0;
}

// Takes the first column of the first row. A result without rows gives -1, which COUNT(*) can't
// produce, so it is never mistaken for a count of zero.
int64_t Count(Store& store, const std::string& sql) {
    const auto rows = store.Connection().Query(sql);
    return rows.empty() ? -1 : rows[0].Int(0);
}

// Every player's rated games in variant 0 are the archive's rated games of that player.
void ExpectRatingsMatchTheArchive(Store& store) {
    // The subquery counts a game for either colour, so one rated game adds one to both players. If
    // a result were applied twice, r.games would be 2 while the archive still counts 1.
    const auto rows = store.Connection().Query(
        "SELECT r.games, (SELECT COUNT(*) FROM games g WHERE g.rated = 1 AND g.format = 0 AND "
        "(g.white_id = r.account_id OR g.black_id = r.account_id)) FROM ratings r WHERE "
        "r.format = 0");
    for (const auto& row : rows)
        EXPECT_EQ(row.Int(0), row.Int(1));
}

// Each test has its own server process on its own SQLite file. The tests open that same file
// through OpenStore while the server runs, to compare what it stored with what it told the
// clients.
class ServerRatings : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.Started()) << server_.Log(); }

    std::unique_ptr<WireClient> Player(const std::string& name) {
        return AccountClient(server_.Port(), name, PASSWORD, true);
    }

    // The order of these three members matters: database_ is built from folder_, and server_ from
    // database_. Destruction runs the other way, so the server goes before the folder that holds
    // its open file.
    TempDir folder_;
    std::string database_ = "sqlite:" + (folder_ / "players.db").string();
    ServerProcess server_{{"--database", database_, "--registrations-per-minute", "50"}};
};

TEST_F(ServerRatings, AConcessionOrALeaverRatesBothPlayersOnceAsTheArchiveRecords) {
    // The word serves twice: it makes fresh account names, so both rounds start with unrated
    // players on the same server, and it is the reason the archive must give for the game's end.
    for (const std::string ending : {"resign", "disconnect"}) {
        const std::string ann = "Ann " + ending;
        Match m = PairRated(Player(ann), Player("Bob " + ending));
        ASSERT_TRUE(m.seat[0] && m.seat[1]);
        // Ann loses in both rounds. Her seat comes from the match and may be 0 or 1, so the winner
        // is addressed as 1 - loser throughout.
        const int loser = m.annSeat;
        if (ending == "resign") {
            PlayAndConcede(m, loser);
        } else {
            // One turn has to be played before the connection closes, since a game without a turn
            // would be aborted and leave no rating to check.
            PlayTurn(m, FIRST, OPENING[0]);
            m.seat[loser]->Close();
            EXPECT_EQ(m.seat[1 - loser]->Receive(), "2");
        }
        const std::string change = RatingChange(*m.seat[1 - loser]);
        const auto fields = Fields(change);
        // After the first field come an old and a new rating for each seat, at 1 + 2 * seat and 2
        // + 2 * seat. For seat 1 that is fields 3 and 4.
        ASSERT_EQ(fields.size(), 5u) << ending;
        // Two new players: the winner gains what the loser loses, from 1500 each.
        EXPECT_EQ(fields[1 + 2 * loser], "1500");
        // A loser who ends at 1340 has lost 160, so the winner must stand at 1660. The change is
        // large because a new player's rating is still very uncertain.
        const int lost = 1500 - std::stoi(fields[2 + 2 * loser]);
        EXPECT_GT(lost, 100);
        EXPECT_EQ(std::stoi(fields[2 + 2 * (1 - loser)]) - 1500, lost);
        // Only a player who conceded still has a connection on which to read the message; in the
        // other round this seat has been closed.
        if (ending == "resign") {
            EXPECT_EQ(RatingChange(*m.seat[loser]), change);
        }

        // The database is read only after the rating change has reached a client, because the
        // checks below need the result to be stored already.
        auto store = OpenStore(database_);
        const int64_t annId = AccountId(*store, ann);
        const auto games = store->PlayerGames(annId, 0, 10, 0);
        ASSERT_EQ(games.size(), 1u) << ending;
        EXPECT_TRUE(games[0].rated);
        EXPECT_EQ(games[0].reason, ending);
        EXPECT_EQ(games[0].winner, 1 - loser);
        EXPECT_EQ(store->Game(games[0].id)->turns.size(), 1u);
        EXPECT_EQ(store->Ratings(annId)[0].losses, 1);
        EXPECT_NEAR(store->Ratings(annId)[0].rating, games[0].sides[loser].after->rating, 1e-6);
        ExpectRatingsMatchTheArchive(*store);
    }
}

TEST_F(ServerRatings, AGameEndedBeforeItsFirstTurnIsAbortedAndUnrated) {
    Match m = PairRated(Player("Ann"), Player("Bob"));
    ASSERT_TRUE(m.seat[0] && m.seat[1]);
    m.seat[m.annSeat]->Send("2 3");  // a concession before any turn
    EXPECT_EQ(m.seat[1 - m.annSeat]->Receive(), "1 3");
    // A second of silence shows that no rating change follows the end of the game.
    EXPECT_EQ(m.seat[1 - m.annSeat]->Receive(1s), std::nullopt);
    auto store = OpenStore(database_);
    // The count has no filter on rated, so an aborted game must not even be archived as an unrated
    // one.
    EXPECT_EQ(Count(*store, "SELECT COUNT(*) FROM games"), 0);
    EXPECT_EQ(store->Ratings(AccountId(*store, "Ann"))[0].games, 0);
}

TEST_F(ServerRatings, PlayersArePairedWithTheClosestRatingWithinTheirWindow) {
    std::vector<std::unique_ptr<WireClient>> players;
    for (const std::string name : {"Low", "High", "Near"})
        players.push_back(Player(name));
    {
        // Ratings as if they had played: 1500, 2100 and 1550.
        auto store = OpenStore(database_);
        // The players are already signed in when these rows are written from a second connection,
        // so the pairing can only come out right if the server looks at the ratings after sign-in.
        for (const auto& [name, rating] :
             {std::pair{"Low", 1500.0}, {"High", 2100.0}, {"Near", 1550.0}})
            store->Connection().Execute(
                "INSERT INTO ratings (account_id, format, rating, deviation, volatility, games, "
                "wins, draws, losses, rated_at) VALUES ($1, 0, $2, 80, 0.06, 20, 10, 0, 10, 0)",
                {AccountId(*store, name), rating});
    }
    // The pauses fix the order of arrival as Low, High, Near. Pairing by arrival alone would join
    // Low and High, who are 600 points apart, whereas Near is only 50 from Low.
    players[0]->Send("14 0");
    std::this_thread::sleep_for(100ms);
    players[1]->Send("14 0");
    std::this_thread::sleep_for(100ms);
    players[2]->Send("14 0");
    // A missing message becomes an empty string, so the field count below fails instead of an
    // empty optional being read.
    const auto low = Fields(players[0]->Receive().value_or(""));
    ASSERT_EQ(low.size(), 4u);
    EXPECT_EQ(low[2], "Near");
    EXPECT_EQ(Fields(players[0]->Receive().value_or("")).size(), 7u);  // the ratings
    // 600 points away, the strong player waits while the window widens.
    EXPECT_EQ(players[1]->Receive(2s), std::nullopt);
}

// ----- PostgreSQL -----

class ServerRatingsOnPostgres : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip returns from this function with postgres_ still null, so a derived fixture has
        // to test IsSkipped() before it goes on.
        if (!PostgresProcess::Available())
            GTEST_SKIP() << "PostgreSQL is not installed (scripts/install-deps.sh installs it)";
        postgres_ = std::make_unique<PostgresProcess>();
        ASSERT_TRUE(postgres_->Started()) << postgres_->Log();
    }

    std::vector<std::string> Arguments(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--database", postgres_->Url(),
                                         "--registrations-per-minute", "50"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    std::unique_ptr<PostgresProcess> postgres_;
};

TEST_F(ServerRatingsOnPostgres, WhileTheDatabaseIsAwayRatedGamesAreRefusedAndResultsWaitForIt) {
    ServerProcess server(Arguments());
    ASSERT_TRUE(server.Started()) << server.Log();
    // Cid has to sign in before the outage, because accounts live in the database that is about to
    // stop.
    auto cid = AccountClient(server.Port(), "Cid", PASSWORD, true);
    Match m = PairRated(AccountClient(server.Port(), "Ann", PASSWORD, true),
                        AccountClient(server.Port(), "Bob", PASSWORD, true));
    ASSERT_TRUE(m.seat[0] && m.seat[1]);
    PlayTurn(m, FIRST, OPENING[0]);

    postgres_->Stop();
    // No new rated game while the result could not be written; the running one finishes.
    cid->Send("14 0");
    // The long wait leaves the server time to notice that its database is gone before it refuses.
    EXPECT_EQ(cid->Receive(10s), "12 5");
    m.seat[m.annSeat]->Send("2 3");
    EXPECT_EQ(m.seat[1 - m.annSeat]->Receive(), "1 3");
    // Keeps the outage going after the game has ended, so the result really has to be held for a
    // while.
    std::this_thread::sleep_for(3s);

    // The count below is taken straight after the restart, to see the database before the held
    // result arrives.
    ASSERT_TRUE(postgres_->Start());
    // The result waited in the server: the database did not have it until it came back.
    EXPECT_EQ(Count(*OpenStore(postgres_->Url()), "SELECT COUNT(*) FROM games"), 0);
    const auto change = Fields(RatingChange(*m.seat[1 - m.annSeat]));
    EXPECT_EQ(change.size(), 5u) << server.Log();
    auto store = OpenStore(postgres_->Url());
    EXPECT_EQ(Count(*store, "SELECT COUNT(*) FROM games"), 1);
    ExpectRatingsMatchTheArchive(*store);
    // And rated games are taken again.
    cid->Send("14 0");
    EXPECT_EQ(cid->Receive(1s), std::nullopt);  // queued, no refusal
}

// Two server processes share one PostgreSQL and one Redis and differ in their node id, so a match
// can have a player on each.
class NodesOnPostgres : public ServerRatingsOnPostgres {
  protected:
    void SetUp() override {
        ServerRatingsOnPostgres::SetUp();
        // A skip in the base SetUp only leaves that function. Without this return, Arguments()
        // would dereference a null postgres_.
        if (IsSkipped()) return;
        if (!RedisProcess::Available())
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps.sh installs it)";
        redis_ = std::make_unique<RedisProcess>();
        ASSERT_TRUE(redis_->Started());
        ::setenv("STACKMATE_REDIS_KEY", "a test deployment's own key", 1);
        // The key is put in the environment before this loop because a child process inherits the
        // environment as it is when the process starts.
        for (const std::string id : {"a", "b"}) {
            nodes_.push_back(std::make_unique<ServerProcess>(
                Arguments({"--redis", redis_->Url(), "--node-id", id})));
            ASSERT_TRUE(nodes_.back()->Started()) << nodes_.back()->Log();
        }
    }

    // Ann on node a queues first (node a referees), Bob on node b.
    Match Across() {
        return PairRated(AccountClient(nodes_[0]->Port(), "Ann", PASSWORD, true),
                         AccountClient(nodes_[1]->Port(), "Bob", PASSWORD, true));
    }

    // Declared before nodes_ so that the nodes are destroyed first, while the Redis and PostgreSQL
    // they use still run.
    std::unique_ptr<RedisProcess> redis_;
    std::vector<std::unique_ptr<ServerProcess>> nodes_;
};

TEST_F(NodesOnPostgres, ARatedGameAcrossTwoNodesIsRatedOnce) {
    Match m = Across();
    ASSERT_TRUE(m.seat[0] && m.seat[1]);
    PlayAndConcede(m, 1 - m.annSeat);  // Bob, on the other node, concedes
    const std::string change = RatingChange(*m.seat[m.annSeat]);
    EXPECT_EQ(Fields(change).size(), 5u);
    // The loser reads this through the node that did not referee, and the text must be identical
    // to what the winner got.
    EXPECT_EQ(RatingChange(*m.seat[1 - m.annSeat]), change);
    auto store = OpenStore(postgres_->Url());
    EXPECT_EQ(Count(*store, "SELECT COUNT(*) FROM games WHERE rated = 1"), 1);
    EXPECT_EQ(store->Ratings(AccountId(*store, "Bob"))[0].losses, 1);
    EXPECT_EQ(store->Ratings(AccountId(*store, "Ann"))[0].wins, 1);
    ExpectRatingsMatchTheArchive(*store);
}

TEST_F(NodesOnPostgres, TheRefereeKilledRightAfterTheLastTurnRecordsTheGameOnceOrNotAtAll) {
    Match m = Across();
    ASSERT_TRUE(m.seat[0] && m.seat[1]);
    PlayTurn(m, FIRST, OPENING[0]);
    // Bob's concession has to travel from node b to node a, which is killed at once. SIGKILL can't
    // be caught, so the kill may fall before, during or after the recording.
    m.seat[1 - m.annSeat]->Send("2 3");
    ::kill(nodes_[0]->Pid(), SIGKILL);
    nodes_[0]->Stop();
    // Gives PostgreSQL time to notice the dead connection and roll back a transaction it left
    // open.
    std::this_thread::sleep_for(1s);
    auto store = OpenStore(postgres_->Url());
    // Zero and one are both acceptable outcomes. The comparison after it catches a half-done
    // recording, such as a stored game whose ratings did not move.
    EXPECT_LE(Count(*store, "SELECT COUNT(*) FROM games"), 1);
    ExpectRatingsMatchTheArchive(*store);
    // The surviving node goes on rating games.
    auto cid = AccountClient(nodes_[1]->Port(), "Cid", PASSWORD, true);
    Match next = PairRated(std::move(cid), AccountClient(nodes_[1]->Port(), "Dan", PASSWORD, true));
    ASSERT_TRUE(next.seat[0] && next.seat[1]);
    PlayAndConcede(next, next.annSeat);
    EXPECT_EQ(Fields(RatingChange(*next.seat[0])).size(), 5u);
    ExpectRatingsMatchTheArchive(*store);
}

}  // namespace
}  // namespace stackmate::test
