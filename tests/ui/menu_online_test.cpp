// The main menu's online panel driving the online client over loopback: from the buttons to
// the searching dialog, and a match found loading the game scene with the client's seat.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/game_manager.h"
#include "game/message_dialog.h"
#include "online/multiplayer.h"
#include "online/online_settings.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "support/headless_test.h"
#include "support/online/scripted_server.h"
#include "ui/game_scene_builder.h"
#include "ui/menu_scene.h"
#include "ui/online_launch.h"
#include "ui/start_menu.h"
#include "widgets/dialog2.h"
#include "widgets/input_field.h"
#include "widgets/select_button.h"

namespace stackmate::test {
namespace {

// The tests here share one order: script the server, call Open, act on the menu or LaunchOnline,
// then run frames with StepUntil until the reply has had its effect.
class MenuOnline : public HeadlessTest {
  protected:
    // Preferences must exist before the agreement flag is set, and both precede StartProgram. The
    // address is put on the client only once the menu is up, so it has to happen before any test
    // starts a search. A failed ASSERT here leaves only this helper; the calling test carries on.
    void Open(const std::string& server) {
        Preferences::Init();
        engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
        StartProgram(engine, {});
        ASSERT_NE(StartMenu::instance, nullptr);
        Multiplayer::Create().serverAddress = server;
    }
    // Replies come over a real socket, so the wait is bounded by the wall clock, not by a number
    // of frames: one frame per millisecond of sleep, for up to five seconds. The condition is
    // tested before the deadline, so one that already holds returns true without running a frame.
    bool StepUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Gives -1 when no dialog exists, so callers can compare without a null check.
    static int OpenDialog() {
        return Dialog2::instance != nullptr ? Dialog2::instance->dialogID : -1;
    }
};

TEST_F(MenuOnline, APrivateRoomNeedsANameAndTheRoomFieldIsSentWithoutBlanks) {
    ScriptedServer server([](const std::string& got) {
        // Only the message starting with "0 " is answered. The room request gets no reply, which
        // keeps the client searching until it is cancelled below.
        return got.rfind("0 ", 0) == 0 ? std::vector<std::string>{"3 1"}
                                       : std::vector<std::string>{};
    });
    Open(server.Url());
    StartMenu& menu = *StartMenu::instance;
    menu.INPUTTEXT_Room->SetText("   ");
    menu.QuickMatch(true);
    EXPECT_EQ(OpenDialog(), DIALOG_INFO);
    EXPECT_EQ(Dialog2::instance->TEXT_message->label->text, Language::Message(218));
    Dialog2::instance->Response(true);

    menu.SELECT_Online_Gamemode->NextOption(1);  // the 8x8 variant
    menu.INPUTTEXT_Room->SetText("our room");
    menu.QuickMatch(true);
    // The count must reach three before index 2 is read. In "3 1 ourroom" the 1 is the variant
    // chosen above, and "our room" has lost its blank.
    ASSERT_TRUE(StepUntil([&] { return server.Received().size() == 3; }));  // 0, 20, 3
    EXPECT_EQ(server.Received()[2], "3 1 ourroom");
    EXPECT_TRUE(StepUntil([] { return OpenDialog() == DIALOG_SEARCHING; }));
    // The searching dialog's cancel leaves the search and the connection.
    Dialog2::instance->Response(true);
    EXPECT_TRUE(StepUntil([&] { return server.ClientGone(); }));
    EXPECT_FALSE(Multiplayer::instance->IsSearching());
}

TEST_F(MenuOnline, AMatchFoundLoadsTheOnlineGameWithTheSeatAndNames) {
    ScriptedServer server([](const std::string& got) {
        if (got.rfind("0 ", 0) == 0) return std::vector<std::string>{"3 1"};
        // An empty launch asks for a quick match in variant 0, hence "1 0". The reply carries seat
        // 0, the opponent's name and the room; the name's tags must come through unchanged.
        if (got == "1 0") return std::vector<std::string>{"0 0 <i>Ann</i> room42"};
        return std::vector<std::string>{};
    });
    Open(server.Url());
    LaunchOnline({});
    ASSERT_TRUE(StepUntil([] { return GameManager::instance != nullptr; }));
    engine.Step();
    GameManager& game = *GameManager::instance;
    EXPECT_EQ(game.Mode(), ONLINE);
    EXPECT_EQ(game.MultiplayerId(), 0);
    EXPECT_EQ(Multiplayer::instance->roomid, "room42");
    EXPECT_EQ(Multiplayer::instance->PlayerName(1), "<i>Ann</i>");
    EXPECT_EQ(Multiplayer::instance->dialog, game.GetMessageDialog()) << "the game scene's dialog";
}

TEST_F(MenuOnline, OnlyRelayedTurnsTheRulesAllowTheRemoteSideAreApplied) {
    // Player 1 (the remote side) opens the placement. Of these relays only the king on its
    // home rows may be played; the rest come too early, for the wrong side or are unreadable.
    ScriptedServer server([](const std::string& got) {
        if (got.rfind("0 ", 0) == 0) return std::vector<std::string>{"3 1"};
        // After the leading 1, a relay holds a turn: "1 7 4 6 4" moves from (7,4) to (6,4), while
        // "0 0 7 4" places the king on (7,4). "0 0 1 4" lies outside player 1's home rows, "0 1 7
        // 0" is another piece before the king, "0 0 7" lacks a coordinate and "x" is no number.
        // The last relay arrives when it is player 0's turn.
        if (got == "1 0")
            return std::vector<std::string>{"0 0 Ann r", "@wait 500", "1 1 7 4 6 4",
                                            "1 0 0 1 4", "1 0 1 7 0", "1 0 0 7",
                                            "1 0 x 7 4", "1 0 0 7 4", "1 0 0 7 5"};
        return std::vector<std::string>{};
    });
    Open(server.Url());
    LaunchOnline({});
    ASSERT_TRUE(StepUntil([] {
        return GameManager::instance != nullptr && GameManager::instance->GetTotalMoves() > 0;
    }));
    // The wait above ends at the first turn counted. These further frames give the relay behind it
    // time to arrive, so that a second turn wrongly applied would show in the count.
    for (int i = 0; i < 20; ++i) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    GameManager& game = *GameManager::instance;
    ASSERT_EQ(game.GetTotalMoves(), 1) << "the one legal relay, and nothing after it";
    const Piece* king = game.GetPiece({7, 4});
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->owner, 1);
    EXPECT_EQ(king->type, KING);
    EXPECT_EQ(game.Player(), 0) << "the local side is to place its king";
}

TEST(OnlineLaunchOptions, RoomAndSpectateGoWithTheOnlineModeOnlyAndServerWithAnyMode) {
    struct Case {
        OnlineLaunch launch;
        bool online;
        bool ok;
    };
    // The launch strings are two room names, to play in or to watch, then the server. Naming both
    // rooms is refused even online, a room without the online mode is refused, and a server alone
    // passes offline. An address needs the ws scheme and may hold no blank.
    const std::vector<Case> cases = {
        {{"duel", "", ""}, true, true},        {{"", "duel", "ws://h:1"}, true, true},
        {{"duel", "", ""}, false, false},      {{"", "", "ws://h:1"}, false, true},
        {{"a", "b", ""}, true, false},         {{"", "", "http://h:1"}, true, false},
        {{"", "", "ws://h :1"}, false, false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CheckOnlineLaunch(c.launch, c.online, error), c.ok) << error;
        // The error text is filled exactly when the launch is refused.
        EXPECT_EQ(error.empty(), c.ok);
    }
}

TEST_F(MenuOnline, TheSettingsKeepAServerAddressAndRefuseWhatIsNone) {
    Open("ws://given.example:1");  // as --server gives it
    StartMenu& menu = *StartMenu::instance;
    ASSERT_NE(menu.SERVER_INPUTTEXT, nullptr);
    // Opening the settings fills the field with the address in use, here the one given at the
    // start, not a stored one.
    menu.InitAudioSettings();
    EXPECT_EQ(menu.SERVER_INPUTTEXT->Text(), "ws://given.example:1");
    // The new address is stored and used from now on, in place of the one given.
    menu.SERVER_INPUTTEXT->SetText("ws://play.example:7777");
    menu.SaveAudioSettings(true);
    EXPECT_EQ(engine.preferences->GetString(online::KEY_SERVER_ADDRESS), "ws://play.example:7777");
    EXPECT_EQ(Multiplayer::Create().ServerAddress(), "ws://play.example:7777");
    // Wrong scheme, no host, a single slash and an empty field: each leaves the stored address
    // alone and puts it back in the field.
    for (const char* none : {"http://play.example", "ws://", "ws:/play.example", ""}) {
        menu.SERVER_INPUTTEXT->SetText(none);
        menu.SaveAudioSettings(true);
        EXPECT_EQ(engine.preferences->GetString(online::KEY_SERVER_ADDRESS),
                  "ws://play.example:7777")
            << none;
        EXPECT_EQ(menu.SERVER_INPUTTEXT->Text(), "ws://play.example:7777") << none;
    }
}

}  // namespace
}  // namespace stackmate::test
