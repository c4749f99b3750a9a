// `stackmate-cli load` against a stackmate-server process: the report's contract, its count of
// relays against the server's own, and the refusals and failures with their exit codes.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "support/online/server_process.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace stackmate::test {
namespace {

ProgramRun Load(const std::string& arguments, const TempDir& folder) {
    return RunProgram(std::string(STACKMATE_CLI) + " load " + arguments, folder.Path());
}

// The value of a counter or gauge on /metrics, or -1.
long long Metric(unsigned short port, const std::string& name) {
    const std::string text = HttpGet(port, "/metrics");
    const std::regex line("\n" + name + " (\\d+)\n");
    std::smatch match;
    return std::regex_search(text, match, line) ? std::stoll(match[1]) : -1;
}

// The server on one event loop, and with its connections on event loops of their own.
class LoadOnServer : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(LoadOnServer, HoldsConnectionsAndRelaysEveryTurnTheServerRelays) {
    ServerProcess server(GetParam());
    ASSERT_TRUE(server.Started());
    TempDir folder;
    const ProgramRun run = Load("--server " + server.Url() +
                                    " --connections 40 --games 4 --duration 2 --rate 30 "
                                    "--threads 2 --server-pid " +
                                    std::to_string(server.Pid()),
                                folder);
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.lines.size(), 6u) << run.error;
    EXPECT_EQ(run.lines[0], "connections 40 held 40");
    std::smatch relays;
    ASSERT_TRUE(
        std::regex_match(run.lines[1], relays,
                         std::regex(R"(relays (\d+) per_s \d+\.\d p50_ms \d+\.\d{3} )"
                                    R"(p99_ms \d+\.\d{3} p999_ms \d+\.\d{3} max_ms \d+\.\d{3})")))
        << run.lines[1];
    EXPECT_EQ(run.lines[2], "errors 0");
    // One source: every connection open at once came from it (40 idle, 4 games' players).
    std::smatch perSource;
    ASSERT_TRUE(std::regex_match(run.lines[3], perSource,
                                 std::regex(R"(connections_per_source_max (\d+))")))
        << run.lines[3];
    EXPECT_GE(std::stoi(perSource[1]), 40);
    EXPECT_LE(std::stoi(perSource[1]), 48);
    EXPECT_TRUE(
        std::regex_match(run.lines[5], std::regex(R"(memory_kib_per_connection \d+\.\d\d)")))
        << run.lines[5];
    // Four games at 30 moves a second for 2 s: well over a hundred turns, each counted once
    // at both ends; the report's server line is the server's own count, and nobody is left.
    const long long counted = std::stoll(relays[1]);
    EXPECT_GT(counted, 100);
    EXPECT_EQ(run.lines[4], "server connections_held 40 relays " + std::to_string(counted) +
                                " rejected 0 refused 0");
    EXPECT_EQ(Metric(server.Port(), "stackmate_relays_total"), counted);
    EXPECT_EQ(Metric(server.Port(), "stackmate_rejected_messages_total"), 0);
    EXPECT_EQ(Metric(server.Port(), "stackmate_connections"), 0);
}

TEST(Load, SpreadsConnectionsOverTheSourceAddresses) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    TempDir folder;
    const ProgramRun run =
        Load("--server " + server.Url() +
                 " --sources 4 --connections 40 --games 2 --duration 1 --rate 10",
             folder);
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_GE(run.lines.size(), 4u) << run.error;
    // The server saw each connection from the address it was given, ten idle ones from each.
    std::map<std::string, int> from;
    const std::string log = server.Log();
    const std::regex opened("opened from (127\\.0\\.0\\.\\d+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), opened);
         it != std::sregex_iterator(); ++it)
        ++from[(*it)[1]];
    ASSERT_EQ(from.size(), 4u) << log.substr(0, 2000);
    for (const char* address : {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"})
        EXPECT_GE(from[address], 10) << address;
    std::smatch perSource;
    ASSERT_TRUE(std::regex_match(run.lines[3], perSource,
                                 std::regex(R"(connections_per_source_max (\d+))")))
        << run.lines[3];
    EXPECT_GE(std::stoi(perSource[1]), 10);
    EXPECT_LE(std::stoi(perSource[1]), 12) << "44 connections at most, dealt over four";
}

INSTANTIATE_TEST_SUITE_P(Load, LoadOnServer,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"--io-threads", "3"}));

TEST(Load, RefusesBadArgumentsAndAddressesOffLoopback) {
    TempDir folder;
    struct Case {
        std::string arguments;
        std::string says;  // in the error output
    };
    const Case cases[] = {
        {"--connections 1", "--server"},
        {"--server ws://10.0.0.1:7777", "not a loopback address"},
        {"--server ws://192.168.1.20:7777", "not a loopback address"},
        {"--server ws://example.com:7777", "not a loopback address"},
        {"--server ws://[::2]:7777", "not a loopback address"},
        {"--server http://127.0.0.1:7777", "not a ws:// URL"},
        {"--server ws://127.0.0.1", "no port"},
        {"--server ws://127.0.0.1:99999", "no valid port"},
        {"--server ws://127.0.0.1:7777 --rate 0", "--rate"},
        {"--server ws://127.0.0.1:7777 --connections -3", "--idle-connections"},
        {"--server ws://127.0.0.1:7777 --variant 5", "--variant"},
        {"--server ws://127.0.0.1:7777 --duration 1 --warmup 2", "--warmup"},
        {"--server ws://127.0.0.1:7777 --sources 0", "--sources"},
        {"--server ws://127.0.0.1:7777 --sources 255", "--sources"},
        {"--server ws://[::1]:7777 --sources 2", "--sources"},
        {"--server ws://10.0.0.1:7777 --sources 2", "not a loopback address"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Load(c.arguments, folder);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.error.find(c.says), std::string::npos) << c.arguments << "\n" << run.error;
        EXPECT_TRUE(run.lines.empty()) << c.arguments;
    }
}

TEST(Load, CountsErrorsAndExitsOneWhenTheServerClosesOrIsAbsent) {
    // Players sending faster than the server's rate limit are closed; a port with no server
    // refuses every connection.
    ServerProcess strict({"--rate-limit", "3"});
    ASSERT_TRUE(strict.Started());
    TempDir folder;
    const std::string absent = "ws://127.0.0.1:" + std::to_string(strict.Port() == 1 ? 2 : 1);
    const std::string cases[] = {
        "--server " + strict.Url() + " --connections 0 --games 2 --duration 1.5 --rate 100",
        "--server " + absent + " --connections 3 --games 0 --duration 0.2",
    };
    for (const std::string& arguments : cases) {
        const ProgramRun run = Load(arguments, folder);
        EXPECT_EQ(run.status, 1) << arguments << "\n" << run.error;
        ASSERT_GE(run.lines.size(), 4u) << arguments;
        EXPECT_TRUE(std::regex_match(run.lines[2], std::regex(R"(errors [1-9]\d*)")))
            << run.lines[2];
        EXPECT_FALSE(run.error.empty());
    }
}

}  // namespace
}  // namespace stackmate::test
