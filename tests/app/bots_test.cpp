// `stackmate-cli bots` against a stackmate-server process: whole games by computer players
// through the real client, placement included, and the report's format.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "support/online/server_process.h"
#include "support/temp_dir.h"

namespace stackmate::test {
namespace {

// Each test runs the bots as a command through RunBots and judges them by exit status and printed
// report: 0 when the games finished, 1 when a game failed, 2 when the arguments were refused. The
// first two tests start a server of their own and pass its Url(); the last uses an address where
// no server answers. Game lines must fit this pattern from end to end, because regex_match accepts
// no extra text.
const std::regex GAME_LINE(
    R"(game \d+ winner (white|black|draw) reason (MATE|REPETITION|OUT_OF_TIME|LEAVE|CONCEDE|MAXPLIES) plies \d+ relay_ms_p50 \d+\.\d\d relay_ms_p99 \d+\.\d\d)");

TEST(Bots, PublicAndPrivateGamesWithWatchersEndWithEqualBoards) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    struct Case {
        std::string arguments;
        int games;
    };
    const std::vector<Case> cases = {
        {"--games 2 --concurrency 2 --level random --max-plies 60", 2},
        {"--games 1 --private --spectators 2 --level 1 --variant 1 --max-plies 60", 1},
    };
    // Both cases share one server, so the private game starts on a server that has already hosted
    // two public ones.
    for (const Case& c : cases) {
        const CommandRun run =
            RunBots("--server " + server.Url() + " --send-delay 0 " + c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.out;
        std::istringstream lines(run.out);
        std::string line;
        for (int g = 0; g < c.games; ++g) {
            std::getline(lines, line);
            EXPECT_TRUE(std::regex_match(line, GAME_LINE)) << line;
        }
        std::getline(lines, line);
        // rfind with position 0 can only match at the start, so this is a prefix test; the timings
        // after it vary from run to run.
        EXPECT_EQ(line.rfind("summary games " + std::to_string(c.games) + " finished " +
                                 std::to_string(c.games) + " failed 0 relay_ms_p50 ",
                             0),
                  0u)
            << line;
    }
}

TEST(Bots, RatedGamesBetweenAccountsMoveTheirRatings) {
    // Declared before the server, so the folder holding the database is destroyed after it.
    TempDir folder;
    ServerProcess server({"--database", "sqlite:" + (folder / "players.db").string(),
                          "--registrations-per-minute", "100"});
    ASSERT_TRUE(server.Started()) << server.Log();
    const CommandRun run = RunBots("--server " + server.Url() +
                                   " --send-delay 0 --level random --max-plies 60 --games 4 "
                                   "--concurrency 2 --rated --accounts 4");
    EXPECT_EQ(run.status, 0) << run.out;
    const std::regex RATED(R"(rated 4 ratings_min (\d+) ratings_max (\d+))");
    std::smatch found;
    const size_t at = run.out.find("\nrated ");
    ASSERT_NE(at, std::string::npos) << run.out;
    // Cuts out the line without its newlines: with one at 10 and the next at 50, it takes 39
    // characters from 11.
    const std::string line = run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
    // The captures point into line, which must stay unchanged while they are read.
    ASSERT_TRUE(std::regex_match(line, found, RATED)) << line;
    // Every game had a winner (a concession at the cap): the ratings spread out from 1500.
    EXPECT_LT(std::stoi(found[1]), 1500);
    EXPECT_GT(std::stoi(found[2]), 1500);
    EXPECT_EQ(run.out.find("winner draw"), std::string::npos) << run.out;
    // The same accounts sign in again on a second run.
    const CommandRun again = RunBots("--server " + server.Url() +
                                     " --send-delay 0 --level random --max-plies 30 --rated "
                                     "--accounts 2");
    EXPECT_EQ(again.status, 0) << again.out;
}

TEST(Bots, BadArgumentsAndALostServerAreReported) {
    EXPECT_EQ(RunBots("--server http://x").status, 2);
    // The same address with acceptable arguments gives 1 below, so 2 shows that the arguments
    // themselves were refused.
    EXPECT_EQ(RunBots("--server ws://127.0.0.1:1 --rated").status, 2);
    EXPECT_EQ(RunBots("--server ws://127.0.0.1:1 --rated --accounts 1").status, 2);
    EXPECT_EQ(RunBots("--server ws://127.0.0.1:1 --level nine").status, 2);
    EXPECT_EQ(RunBots("--server ws://127.0.0.1:1 --spectators 1").status, 2);
    // No server: the game fails, and the summary says so.
    const CommandRun lost = RunBots("--server ws://127.0.0.1:1 --send-delay 0");
    // Without --games one game is played, hence the count of 1 in the summary.
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.out.find("summary games 1 finished 0 failed 1"), std::string::npos) << lost.out;
}

}  // namespace
}  // namespace stackmate::test
