// The online client over real loopback connections: against a scripted server for the
// answers a real server gives rarely or never, and against stackmate-server for the search.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "game/message_dialog.h"
#include "online/multiplayer.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "support/headless_test.h"
#include "support/online/scripted_server.h"
#include "support/online/server_process.h"

namespace stackmate::test {
namespace {

// The scene's message dialog as the client sees it: the open dialog and its message.
class RecordingDialog : public MessageDialog {
  public:
    void ShowDialog(int id, const std::string& message, const std::string&, const std::string&,
                    bool, bool) override {
        if (open != -1) return;
        open = id;
        text = message;
    }
    void Response(bool) override { open = -1; }
    int DialogID() const override { return open; }
    void SetListener(Listener) override {}
    int open = -1;
    std::string text;
};

class OnlineClient : public HeadlessTest {
  protected:
    OnlineClient() {
        Preferences::Init();
        engine.preferences->SetString(Preferences::KEY_NAME_PLAYER1, "Local Name");
        Language::Create().LoadLanguage(0);
        GameSettings::Create().gameType = 0;
        online.dialog = &dialog;
        online.startGameFromMenu = [this] { ++gameStarts; };
    }

    // Runs frames (on real time, for the network) until `done` or 5 s have passed.
    bool StepUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    RecordingDialog dialog;
    Multiplayer online;
    int gameStarts = 0;
};

// Answers the hello with `hello`, a public join with `joined`.
ScriptedServer::Script Answering(std::vector<std::string> hello,
                                 std::vector<std::string> joined = {}) {
    return [hello, joined](const std::string& got) {
        if (got.rfind("0 ", 0) == 0) return hello;
        if (got.rfind("1 ", 0) == 0) return joined;
        return std::vector<std::string>{};
    };
}

TEST_F(OnlineClient, AVersionRefusalShowsWhoMustUpdateAndCloses) {
    const std::vector<std::pair<std::string, int>> cases = {{"3 0", Language::ERROR_CLIENT_UPDATE},
                                                            {"3 2", Language::ERROR_SERVER_UPDATE}};
    for (const auto& [answer, message] : cases) {
        ScriptedServer server(Answering({answer}));
        online.serverAddress = server.Url();
        dialog.open = -1;
        online.QuickMatch(false);
        ASSERT_TRUE(StepUntil([&] { return dialog.open != -1 && !online.connection; })) << answer;
        EXPECT_EQ(dialog.open, DIALOG_UPDATE) << answer;
        EXPECT_EQ(dialog.text, Language::Message(message)) << answer;
        EXPECT_EQ(server.Received().at(0), "0 7 Local Name") << "the name goes unchanged";
    }
}

TEST_F(OnlineClient, AFullServerIsToldAsOneThatCannotBeReached) {
    // One connection fills the server; the client's upgrade is closed with the full code.
    ServerProcess server({"--max-connections", "1"});
    ASSERT_TRUE(server.Started());
    WireClient filler(server.Port());
    ASSERT_TRUE(filler.Connected());
    online.serverAddress = server.Url();
    online.QuickMatch(false);
    ASSERT_TRUE(StepUntil([&] { return dialog.open == DIALOG_SERVER_OFFLINE; })) << dialog.open;
    EXPECT_EQ(dialog.text, Language::Message(Language::ERROR_SERVER_OFFLINE));
    EXPECT_EQ(online.connection, nullptr);
}

TEST_F(OnlineClient, AMatchFoundMakesThePlayerAndStartsTheGameAfterIgnoringBadFrames) {
    // Frames that do not fit are dropped one by one; the last one is the real match.
    ScriptedServer server(Answering({"3 1"}, {"0 5 Ann 42", "0 1", "0 x Ann 42", "7 x", "3",
                                              "6 9 \nA\nB", "6 1 \nA", "4 4", "", "0 1 Ann 42"}));
    online.serverAddress = server.Url();
    online.QuickMatch(false);
    ASSERT_TRUE(StepUntil([&] { return gameStarts > 0; }));
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(online.playerid, 1);
    EXPECT_EQ(online.opponentName[0], "Ann");
    EXPECT_EQ(online.opponentName[1], "Local Name");
    EXPECT_EQ(online.roomid, "42");
    EXPECT_EQ(server.Received().at(1), "20") << "it reads the game's details";
    EXPECT_EQ(server.Received().at(2), "1 0");
    EXPECT_TRUE(online.moves.empty()) << "the short snapshot was not taken";
}

TEST_F(OnlineClient, ASecondQuickMatchOnAnOpenConnectionSendsNothingNew) {
    ScriptedServer server(Answering({"3 1"}));
    online.serverAddress = server.Url();
    online.QuickMatch(false);
    ASSERT_TRUE(StepUntil([&] { return server.Received().size() == 3; }));  // 0, 20, 1
    online.QuickMatch(false);
    engine.Advance(0.2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine.Step();
    EXPECT_EQ(server.Received().size(), 3u);
}

TEST_F(OnlineClient, NoOpponentWithinTwentySecondsEndsTheSearch) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    online.serverAddress = server.Url();
    online.QuickMatch(false);
    ASSERT_TRUE(StepUntil([&] { return dialog.open == DIALOG_SEARCHING; }));
    engine.Advance(19.5);
    EXPECT_EQ(dialog.open, DIALOG_SEARCHING);
    engine.Advance(1.0);
    EXPECT_EQ(dialog.open, DIALOG_NO_OPPONENT);
    EXPECT_EQ(dialog.text, Language::Message(Language::ERROR_QUICK_MATCH2));
    EXPECT_FALSE(online.IsSearching());
    // The server forgets the player: its queue is empty again.
    EXPECT_TRUE(StepUntil([&] {
        return HttpGet(server.Port(), "/metrics").find("\nstackmate_queued_players 0\n") !=
               std::string::npos;
    }));
}

}  // namespace
}  // namespace stackmate::test
