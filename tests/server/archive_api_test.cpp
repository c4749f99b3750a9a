// The archive's HTTP JSON API through the real server on SQLite: a player's page, history and
// leaderboard, games as JSON and as replay files the game plays back, private games shown only
// to their players, and the answers to bad parameters and unknown names.
#include <gtest/gtest.h>

#include <fstream>

#include "server/account_wire.h"
#include "support/temp_dir.h"

namespace stackmate::test {
namespace {

using namespace std::chrono_literals;

const std::string PASSWORD = "correct horse";

// A GET with an optional session token: the status and the body.
struct Got {
    int status = 0;
    std::string body;
};
// curl appends a newline and the status to the body, so `{...}\n404` is split at the last newline
// and the body may hold newlines of its own. The target stands in single quotes for the shell,
// which keeps `&` and `?` literal; a quote inside a target must therefore be written as %27.
Got Get(unsigned short port, const std::string& target, const std::string& token = "") {
    const CommandRun run =
        RunCommand("curl -s -o - -w '\\n%{http_code}' " +
                   (token.empty() ? "" : "-H 'Authorization: Bearer " + token + "' ") +
                   "'http://127.0.0.1:" + std::to_string(port) + target + "'");
    Got got;
    const size_t feed = run.out.rfind('\n');
    if (feed == std::string::npos) return got;
    got.body = run.out.substr(0, feed);
    got.status = std::atoi(run.out.c_str() + feed + 1);
    return got;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ArchiveApi : public ::testing::Test {
  protected:
    // Runs before each test, on a fresh server and database. The rated game has to come first: the
    // tests take the private game to be the newest and the rated one to have the id just below it.
    void SetUp() override {
        ASSERT_TRUE(server_.Started()) << server_.Log();
        ASSERT_EQ(RunCommand("command -v curl >/dev/null").status, 0) << "curl is needed";
        // A rated game Ann loses, then a private one she wins.
        auto ann = AccountClient(server_.Port(), "Ann", PASSWORD, true, &annToken_);
        auto bob = AccountClient(server_.Port(), "Bob", PASSWORD, true, &bobToken_);
        eveToken_.clear();
        // Eve plays no game. Her connection closes at the end of this statement, and only her
        // token is kept, to ask as a signed-in outsider.
        AccountClient(server_.Port(), "Eve", PASSWORD, true, &eveToken_);
        Match rated = PairRated(std::move(ann), std::move(bob));
        ASSERT_TRUE(rated.seat[0] && rated.seat[1]);
        PlayAndConcede(rated, rated.annSeat);
        // Reading the rating change makes sure the rated game is over and rated before the private
        // one begins.
        ASSERT_EQ(Fields(RatingChange(*rated.seat[rated.annSeat])).size(), 5u);
        // PairRated took over the first two connections, so both players sign in again on new
        // ones. The tests go on using the tokens from registration.
        auto ann2 = AccountClient(server_.Port(), "Ann", PASSWORD, false);
        auto bob2 = AccountClient(server_.Port(), "Bob", PASSWORD, false);
        ann2->Send("3 0 secret-room");
        std::this_thread::sleep_for(100ms);
        bob2->Send("3 0 secret-room");
        Match room;
        const auto a = Fields(ann2->Receive().value_or(""));
        ASSERT_GE(a.size(), 4u);
        // Only Ann's frame is looked at for the seats; Bob has the other one.
        room.annSeat = a[1] == "0" ? 0 : 1;
        bob2->Receive();  // its match found
        room.seat[room.annSeat] = std::move(ann2);
        room.seat[1 - room.annSeat] = std::move(bob2);
        // These frames must be taken off here, or PlayAndConcede would read one of them where it
        // expects the winner's `1 3`.
        for (auto& seat : room.seat)
            seat->Receive();  // the seat's credential
        PlayAndConcede(room, 1 - room.annSeat);
        std::this_thread::sleep_for(300ms);  // the archive writes it
    }

    // Declared before the server, whose arguments use it, so the folder is made first and removed
    // only after the server is gone.
    TempDir folder_;
    // The limits are far above what a test needs (SetUp registers three accounts, the longest list
    // of requests is 18), so no answer here is a 429 by accident.
    ServerProcess server_{{"--database", "sqlite:" + (folder_ / "players.db").string(),
                           "--registrations-per-minute", "50", "--api-requests-per-minute",
                           "1000"}};
    std::string annToken_, bobToken_, eveToken_;
};

TEST_F(ArchiveApi, APlayersPageHistoryAndGamesTellWhatWasPlayed) {
    // Asked for in lower case, the account is found and answers with the name as registered.
    const Got player = Get(server_.Port(), "/api/players/ann");
    EXPECT_EQ(player.status, 200) << player.body;
    EXPECT_TRUE(Has(player.body, R"("name":"Ann")")) << player.body;
    EXPECT_TRUE(Has(player.body, R"("format":0,"rating":)")) << player.body;
    // Ann also won the private game, yet the format's record shows only the rated loss.
    EXPECT_TRUE(Has(player.body, R"("games":1,"wins":0,"draws":0,"losses":1)")) << player.body;

    // Anyone sees the rated game; the private one only Ann and Bob.
    const Got seen = Get(server_.Port(), "/api/players/Ann/games", eveToken_);
    EXPECT_EQ(seen.status, 200);
    EXPECT_TRUE(Has(seen.body, R"("rated":true)")) << seen.body;
    EXPECT_FALSE(Has(seen.body, R"("private":true)")) << seen.body;
    EXPECT_TRUE(Has(seen.body, R"("next":null)"));
    // With a limit of one, the newest game fills the page and `next` carries its id, from which
    // the following page goes on.
    const Got own = Get(server_.Port(), "/api/players/Ann/games?limit=1", annToken_);
    EXPECT_TRUE(Has(own.body, R"("private":true)")) << own.body;
    const size_t next = own.body.find(R"("next":)");
    ASSERT_NE(next, std::string::npos);
    // `"next":` is seven characters long, so the number runs from there to the closing brace:
    // `"next":2}` gives "2".
    const std::string before = own.body.substr(next + 7, own.body.find('}', next) - next - 7);
    const Got older = Get(server_.Port(), "/api/players/Ann/games?limit=1&before=" + before);
    EXPECT_TRUE(Has(older.body, R"("rated":true)")) << older.body;
    const int privateId = std::stoi(before);
    const int ratedId = privateId - 1;
    // A private game answers strangers exactly like an id that does not exist, with or without a
    // session, so the status does not give away that it is there.
    EXPECT_EQ(Get(server_.Port(), "/api/games/" + before).status, 404);
    EXPECT_EQ(Get(server_.Port(), "/api/games/" + before, eveToken_).status, 404);
    const Got secret = Get(server_.Port(), "/api/games/" + before, bobToken_);
    EXPECT_EQ(secret.status, 200);
    EXPECT_TRUE(Has(secret.body, R"("reason":"resign")")) << secret.body;

    const Got game = Get(server_.Port(), "/api/games/" + std::to_string(ratedId));
    EXPECT_EQ(game.status, 200);
    EXPECT_TRUE(Has(game.body, R"("turns":[{"ms":)")) << game.body;
    EXPECT_TRUE(Has(game.body, R"("turn":"0 0 7 4"})")) << game.body;
    EXPECT_TRUE(Has(game.body, R"("before":{"rating":1500.00,"deviation":350.00})")) << game.body;
    const Got board = Get(server_.Port(), "/api/leaderboard?format=0");
    EXPECT_EQ(board.status, 200);
    EXPECT_EQ(board.body, R"({"format":0,"players":[]})");  // nobody has ten rated games yet
}

TEST_F(ArchiveApi, BadParametersAre400AndUnknownNamesAndPages404) {
    // A malformed request is 400 and a well-formed one that finds nothing is 404. The limits 0 and
    // 101 lie just outside the accepted range, and a repeated or unknown parameter is refused
    // rather than ignored. The encoded SQL is a valid name once decoded, merely one that nobody
    // has.
    const std::vector<std::pair<std::string, int>> cases = {
        {"/api/players/nobody", 404},
        {"/api/players/nobody/games", 404},
        {"/api/players/Ann/games?limit=0", 400},
        {"/api/players/Ann/games?limit=101", 400},
        {"/api/players/Ann/games?limit=ten", 400},
        {"/api/players/Ann/games?before=-4", 400},
        {"/api/players/Ann/games?limit=5&limit=6", 400},
        {"/api/players/Ann/games?colour=white", 400},
        {"/api/players/Ann/friends", 404},
        {"/api/players/%zz", 400},
        {"/api/players/Ann%27%3B%20DROP%20TABLE%20accounts%3B--", 404},
        {"/api/games/abc", 400},
        {"/api/games/999999", 404},
        {"/api/games/999999.rpl", 404},
        {"/api/leaderboard", 400},
        {"/api/leaderboard?format=3", 400},
        {"/api/nothing", 404},
    };
    for (const auto& [target, status] : cases) {
        const Got got = Get(server_.Port(), target);
        EXPECT_EQ(got.status, status) << target << ": " << got.body;
        EXPECT_TRUE(Has(got.body, R"({"error":")")) << target << ": " << got.body;
    }
    EXPECT_EQ(Get(server_.Port(), "/api/players/Ann").status, 200);  // the table is still there
}

TEST_F(ArchiveApi, AnArchivedGameComesAsAReplayFileTheGamePlaysBack) {
    // Whole games between computer players, archived as every finished online game is.
    const CommandRun bots = RunBots("--server ws://127.0.0.1:" + std::to_string(server_.Port()) +
                                    " --games 1 --level random --send-delay 0 --max-plies 70");
    EXPECT_EQ(bots.status, 0) << bots.out;
    std::this_thread::sleep_for(300ms);
    auto store = OpenStore("sqlite:" + (folder_ / "players.db").string());
    // SetUp has already archived two games, so the bots' game is the one with the highest id.
    const auto rows = store->Connection().Query("SELECT MAX(id) FROM games");
    ASSERT_EQ(rows.size(), 1u);
    const int64_t id = rows[0].Int(0);
    const size_t turns = store->Game(id)->turns.size();
    // Besides checking that the placements were completed, this keeps the unsigned `turns - 52`
    // below from wrapping round.
    ASSERT_GE(turns, 52u);
    const Got replay = Get(server_.Port(), "/api/games/" + std::to_string(id) + ".rpl");
    ASSERT_EQ(replay.status, 200) << replay.body;
    const std::filesystem::path file = folder_ / "archived.rpl";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the replay command opens it.
    std::ofstream(file) << replay.body;
    const CommandRun played = RunCommand(std::string(STACKMATE_CLI) + " replay " + file.string());
    EXPECT_EQ(played.status, 0) << played.out;
    // The 52 placements are the replay's starting formations; every turn after them is played.
    EXPECT_TRUE(Has(played.out, "end turns " + std::to_string(turns - 52) + " ")) << played.out;
    EXPECT_TRUE(Has(replay.body, "bot-1-")) << "the players' names";
}

TEST_F(ArchiveApi, ACallerBeyondItsRequestsAMinuteIsTurnedAway) {
    // A second server with its own database file and a low limit, leaving the fixture's generous
    // one alone. The five requests allowed and the sixth refused must fall within the same minute.
    ServerProcess strict({"--database", "sqlite:" + (folder_ / "strict.db").string(),
                          "--api-requests-per-minute", "5"});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Get(strict.Port(), "/api/leaderboard?format=0").status, 200);
    EXPECT_EQ(Get(strict.Port(), "/api/leaderboard?format=0").status, 429);
    // A server without a database has no archive to show.
    ServerProcess memoryOnly;
    // The same address answered 200 above, so the 404 comes from the missing database and not from
    // the request.
    EXPECT_EQ(Get(memoryOnly.Port(), "/api/leaderboard?format=0").status, 404);
}

}  // namespace
}  // namespace stackmate::test
