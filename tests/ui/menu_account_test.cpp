// The main menu's account against a real server on SQLite: a new player registers in the
// window, plays a rated game, sees the ratings beside the names and the change at the end, and
// opens the game from "My games" as a replay; the leaderboard and the refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/game_manager.h"
#include "online/multiplayer.h"
#include "online/remote_turn.h"
#include "online/turn_payload.h"
#include "platform/engine.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "support/headless_test.h"
#include "support/online/server_process.h"
#include "support/temp_dir.h"
#include "ui/menu_scene.h"
#include "ui/start_menu.h"
#include "widgets/input_field.h"
#include "widgets/list_box.h"

namespace stackmate::test {
namespace {

const std::string PASSWORD = "correct horse";

std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string f; in >> f;)
        out.push_back(f);
    return out;
}

class MenuAccount : public HeadlessTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Started()) << server_.Log();
        Preferences::Init();
        engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
        StartProgram(engine, {});
        ASSERT_NE(StartMenu::instance, nullptr);
        Multiplayer::Create().serverAddress = server_.Url();
    }

    // Steps the engine in real time (the public move clock runs as it would) until `done`.
    bool StepUntil(const std::function<bool()>& done, int seconds = 10) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        auto last = Clock::now();
        while (!done()) {
            const auto now = Clock::now();
            if (now > end) return false;
            engine.Step(std::max(1e-4, std::chrono::duration<double>(now - last).count()));
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The text of the first active label of the current scene that starts with `prefix`.
    std::string LabelStarting(const std::string& prefix) {
        std::string found;
        engine.scenes.Current()->root.Visit([&](platform::Node& node) {
            if (found.empty() && node.label && node.ActiveInHierarchy() &&
                node.label->text.rfind(prefix, 0) == 0)
                found = node.label->text;
        });
        return found;
    }

    // The opponent: an account on the wire alone, signed in.
    std::unique_ptr<WireClient> Opponent(const std::string& name) {
        auto client = GreetedClient(server_.Port(), name);
        client->Send("10 " + name + "\n" + PASSWORD);
        EXPECT_EQ(Fields(client->Receive().value_or("")).at(0), "10");
        EXPECT_EQ(Fields(client->Receive().value_or("")).at(0), "11");
        return client;
    }

    TempDir folder_;
    ServerProcess server_{{"--database", "sqlite:" + (folder_ / "players.db").string(),
                           "--registrations-per-minute", "50"}};
};

TEST_F(MenuAccount, ANewPlayerRegistersPlaysARatedGameAndOpensItFromMyGames) {
    StartMenu& menu = *StartMenu::instance;
    menu.INPUTTEXT_AccountName->SetText("Ann");
    menu.INPUTTEXT_Password->SetText(PASSWORD);
    menu.AccountRequest(true);
    EXPECT_TRUE(menu.INPUTTEXT_Password->Text().empty()) << "the field forgets the password";
    ASSERT_TRUE(StepUntil(
        [&] { return menu.TEXT_OnlineAccount->label->text.find("Ann") != std::string::npos; }));
    EXPECT_TRUE(Multiplayer::instance->IsSignedIn());
    EXPECT_NE(menu.TEXT_OnlineAccount->label->text.find("1500?"), std::string::npos);
    // Only the session's token is kept: never the password.
    engine.preferences->Flush();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(PASSWORD), std::string::npos) << entry.path();
    }

    auto bob = Opponent("Bob");
    menu.RatedMatch();
    // Ann's client resumes her session and asks for the rated match; then Bob does.
    const auto queued = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    ASSERT_TRUE(StepUntil([&] { return std::chrono::steady_clock::now() > queued; }));
    bob->Send("14 0");
    ASSERT_TRUE(StepUntil([] { return GameManager::instance != nullptr; }));
    const auto found = Fields(bob->Receive().value_or(""));
    ASSERT_EQ(found.size(), 4u);
    const int bobSeat = std::stoi(found[1]);
    EXPECT_EQ(found[2], "Ann");
    EXPECT_EQ(bob->Receive().value_or(""), "14 1500 350 1 1500 350 1");
    ASSERT_TRUE(StepUntil([] { return Multiplayer::instance->matchIsRated; }));
    EXPECT_EQ(Multiplayer::instance->PlayerName(1 - bobSeat), "Ann (1500?)");
    EXPECT_FALSE(LabelStarting("Bob (1500?)").empty()) << "the ratings beside the names";

    // One turn (player 1 opens the placement), then Bob concedes.
    GameManager& game = *GameManager::instance;
    const std::string king = "0 0 7 4";
    if (bobSeat == 1) {
        bob->Send("2 " + king);
    } else {
        game.SetOnlineSendDelay(0.05);
        // The scene holds the king out for a person to place: it goes back to the reserve
        // first, and the test places it.
        ASSERT_TRUE(StepUntil([&] {
            game.MULTIPLAYER_SetComputerPlayer(nullptr, 0);
            return PlayLegalTurn(game, *ParseTurnPayload(king));
        }));
        // The turn leaves after the client's send delay.
        const auto sent = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        ASSERT_TRUE(StepUntil([&] { return std::chrono::steady_clock::now() > sent; }));
        ASSERT_EQ(bob->Receive().value_or(""), "1 " + king);
    }
    ASSERT_TRUE(StepUntil([&] { return game.GetTotalMoves() == 1; }));
    bob->Send("2 3");
    ASSERT_TRUE(StepUntil([] { return Multiplayer::instance->ratingChange.has_value(); }));
    const auto own = (*Multiplayer::instance->ratingChange)[static_cast<size_t>(1 - bobSeat)];
    EXPECT_EQ(own[0], 1500);
    EXPECT_GT(own[1], 1500);
    const std::string shown =
        "Rating: 1500 → " + std::to_string(own[1]) + " (+" + std::to_string(own[1] - 1500) + ")";
    EXPECT_TRUE(StepUntil([&] { return !LabelStarting(shown).empty(); }, 3)) << shown;

    // Back in the menu, the game is in "My games" and opens as a replay.
    engine.scenes.LoadScene(MENU_SCENE);
    ASSERT_TRUE(StepUntil([] { return StartMenu::instance != nullptr; }));
    StartMenu& again = *StartMenu::instance;
    again.ShowMyGames(false);
    ASSERT_TRUE(StepUntil([&] { return again.activeMenu == StartMenu::MENU_MY_GAMES; }));
    ASSERT_EQ(again.LISTBOX_MyGames->data.size(), 1u);
    EXPECT_EQ(again.LISTBOX_MyGames->data[0].title,
              "Bob · " + Language::Message(Language::RESULT_WON));
    EXPECT_EQ(again.LISTBOX_MyGames->data[0].date, "1500 → " + std::to_string(own[1]));
    again.OpenArchivedGame(0);
    ASSERT_TRUE(StepUntil([] {
        return GameManager::instance != nullptr && GameManager::instance->Mode() == REPLAY;
    }));
    EXPECT_FALSE(engine.data->List("Replays", "online-*.rpl").empty());
}

TEST_F(MenuAccount, RefusalsAreShownAndTheLeaderboardOpens) {
    StartMenu& menu = *StartMenu::instance;
    // A rated match needs an account: the account panel opens and says so.
    menu.RatedMatch();
    EXPECT_EQ(menu.activeMenu, StartMenu::MENU_ACCOUNT);
    EXPECT_EQ(menu.TEXT_AccountStatus->label->text, Language::Message(Language::SIGN_IN_TO_RATE));
    menu.INPUTTEXT_AccountName->SetText("Ann");
    menu.INPUTTEXT_Password->SetText("short");
    menu.AccountRequest(true);
    ASSERT_TRUE(StepUntil([&] {
        return menu.TEXT_AccountStatus->label->text ==
               Language::Message(Language::PASSWORD_REFUSED);
    }));
    menu.INPUTTEXT_Password->SetText("wrong password");
    menu.AccountRequest(false);
    ASSERT_TRUE(StepUntil([&] {
        return menu.TEXT_AccountStatus->label->text == Language::Message(Language::WRONG_PASSWORD);
    }));
    EXPECT_FALSE(Multiplayer::instance->IsSignedIn());
    menu.ShowLeaderboard();
    ASSERT_TRUE(StepUntil([&] { return menu.activeMenu == StartMenu::MENU_LEADERBOARD; }));
    EXPECT_TRUE(menu.LISTBOX_Leaderboard->data.empty());
}

}  // namespace
}  // namespace stackmate::test
