// stackmate-server's --database: the default SQLite file in the user's data folder, and the
// targets it refuses (with the exit status and a message naming what is wrong).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/online/server_process.h"
#include "support/temp_dir.h"

namespace stackmate::test {
namespace {

// Everything rests on one run: the server is started without --database, stopped after two
// seconds, and only then are its exit status, its files and its output checked.
TEST(ServerDatabase, WithoutADatabaseNamedItKeepsItsPlayersInTheDataFolder) {
    TempDir data;
    // Stopped by SIGTERM after a moment, as a service manager would.
    const CommandRun run = RunCommand("XDG_DATA_HOME=" + data.Path().string() +
                                      " timeout --preserve-status -s TERM 2 " + STACKMATE_SERVER +
                                      " --host 127.0.0.1 --port 0 2>&1");
    // With --preserve-status, timeout passes on the server's own status instead of 124, so 0 means
    // that it handled SIGTERM and ended normally.
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(data / "stackmate-server" / "stackmate.db")) << run.out;
    EXPECT_NE(run.out.find("players kept in sqlite:" + data.Path().string()), std::string::npos)
        << run.out;
}

TEST(ServerDatabase, TargetsItCannotUseAreRefusedWithTheReason) {
    TempDir folder;
    const std::string server = std::string(STACKMATE_SERVER) + " --host 127.0.0.1 --port 0 ";
    // Status 2 goes with targets refused as written, such as port 99999999, and 1 with well-formed
    // ones that fail on opening. A shell parses the arguments, hence the inner quotes.
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"--database mysql://x", 2, "none, sqlite:PATH or postgresql://"},
        {"--database sqlite:", 2, "needs a file's path"},
        {"--database 'postgresql://a@b:99999999/c'", 2, "is not a number from 1 to 65535"},
        {"--redis redis://127.0.0.1:1 --node-id a --database sqlite:" + (folder / "x.db").string(),
         2, "cannot be shared by the nodes"},
        {"--database postgresql://nobody@127.0.0.1:1/none", 1, "cannot connect to PostgreSQL"},
        {"--database sqlite:/proc/stackmate/none.db", 1, "cannot open the SQLite database"},
    };
    for (const auto& c : cases) {
        // The key keeps the --redis case from being refused for lacking one, also with status 2. A
        // server that wrongly ran on would be ended by timeout with 124, matching no case.
        const CommandRun run =
            RunCommand("STACKMATE_REDIS_KEY='a test deployment key' timeout 10 " + server +
                       c.arguments + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
        // The refusal must come before the server announces its port.
        EXPECT_EQ(run.out.find("listening on"), std::string::npos) << c.arguments;
    }
}

}  // namespace
}  // namespace stackmate::test
