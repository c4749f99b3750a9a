// `stackmate-cli bots` against a stackmate-server process: whole games by computer players
// through the real client, placement included, and the report's format.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "support/online/server_process.h"

namespace stackmate::test {
namespace {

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
        EXPECT_EQ(line.rfind("summary games " + std::to_string(c.games) + " finished " +
                                 std::to_string(c.games) + " failed 0 relay_ms_p50 ",
                             0),
                  0u)
            << line;
    }
}

TEST(Bots, BadArgumentsAndALostServerAreReported) {
    EXPECT_EQ(RunBots("--server http://x").status, 2);
    EXPECT_EQ(RunBots("--server ws://127.0.0.1:1 --level nine").status, 2);
    EXPECT_EQ(RunBots("--server ws://127.0.0.1:1 --spectators 1").status, 2);
    // No server: the game fails, and the summary says so.
    const CommandRun lost = RunBots("--server ws://127.0.0.1:1 --send-delay 0");
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.out.find("summary games 1 finished 0 failed 1"), std::string::npos) << lost.out;
}

}  // namespace
}  // namespace stackmate::test
