// The main menu's account against a real server on SQLite: a new player registers in the
// window, plays a rated game, sees the ratings beside the names and the change at the end, and
// opens the game from "My games" as a replay, also when the opponent left; the leaderboard and
// the refusals.
#include <gtest/gtest.h>

#include <array>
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
#include "widgets/select_button.h"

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

    // Ann registers in the account panel: the window says she is signed in.
    void RegisterAnn() {
        StartMenu& menu = *StartMenu::instance;
        menu.INPUTTEXT_AccountName->SetText("Ann");
        menu.INPUTTEXT_Password->SetText(PASSWORD);
        menu.AccountRequest(true);
        EXPECT_TRUE(menu.INPUTTEXT_Password->Text().empty()) << "the field forgets the password";
        ASSERT_TRUE(StepUntil(
            [&] { return menu.TEXT_OnlineAccount->label->text.find("Ann") != std::string::npos; }));
    }

    // Ann asks for a rated match in the window, then Bob on the wire; the game's first
    // `kings` turns (the kings' placement) are played. Bob's seat, or -1 when that failed.
    int StartRatedMatch(WireClient& bob, int kings = 2) {
        StartMenu::instance->RatedMatch();
        // Ann's client resumes her session and asks for the rated match; then Bob does.
        const auto queued = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        StepUntil([&] { return std::chrono::steady_clock::now() > queued; });
        bob.Send("14 0");
        if (!StepUntil([] { return GameManager::instance != nullptr; })) return -1;
        const auto found = Fields(bob.Receive().value_or(""));
        EXPECT_EQ(found.size(), 4u);
        if (found.size() != 4) return -1;
        const int bobSeat = std::stoi(found[1]);
        EXPECT_EQ(found[2], "Ann");
        EXPECT_EQ(bob.Receive().value_or(""), "14 1500 350 1 1500 350 1");
        if (!StepUntil([] { return Multiplayer::instance->matchIsRated; })) return -1;

        // Both kings are placed (player 1 opens the placement).
        const bool placed = PlayTurn(bob, bobSeat, 1, "0 0 7 4") &&
                            (kings < 2 || PlayTurn(bob, bobSeat, 0, "0 0 1 4"));
        return placed ? bobSeat : -1;
    }

    // The turn `payload` of `seat`: Bob's sent on the wire, Ann's placed in the game and relayed
    // to Bob. True once the game has it.
    bool PlayTurn(WireClient& bob, int bobSeat, int seat, const std::string& payload) {
        GameManager& game = *GameManager::instance;
        const int before = game.GetTotalMoves();
        if (seat == bobSeat) {
            bob.Send("2 " + payload);
        } else {
            game.SetOnlineSendDelay(0.05);
            // The scene holds the king out for a person to place: it goes back to the reserve
            // first, and the test places it.
            EXPECT_TRUE(StepUntil([&] {
                game.MULTIPLAYER_SetComputerPlayer(nullptr, 0);
                return PlayLegalTurn(game, *ParseTurnPayload(payload));
            }));
            // The turn leaves after the client's send delay.
            const auto sent = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            StepUntil([&] { return std::chrono::steady_clock::now() > sent; });
            EXPECT_EQ(bob.Receive().value_or(""), "1 " + payload);
        }
        return StepUntil([&] { return game.GetTotalMoves() == before + 1; });
    }

    // Once the game is over, the change of Ann's rating the server recorded, as the end of the
    // game shows it: {before, after}.
    std::array<int, 2> ShownRatingChange(int bobSeat) {
        EXPECT_TRUE(StepUntil([] { return Multiplayer::instance->ratingChange.has_value(); }));
        if (!Multiplayer::instance->ratingChange) return {};
        const auto own = (*Multiplayer::instance->ratingChange)[static_cast<size_t>(1 - bobSeat)];
        const int change = own[1] - own[0];
        const std::string shown = "Rating: " + std::to_string(own[0]) + " → " +
                                  std::to_string(own[1]) + " (" + (change >= 0 ? "+" : "") +
                                  std::to_string(change) + ")";
        EXPECT_TRUE(StepUntil([&] { return !LabelStarting(shown).empty(); }, 3)) << shown;
        return own;
    }

    // Back in the menu, "My games" of the signed-in player, once it shows `games` rows.
    StartMenu& ShowMyGamesInMenu(size_t games) {
        engine.scenes.LoadScene(MENU_SCENE);
        EXPECT_TRUE(StepUntil([] { return StartMenu::instance != nullptr; }));
        StartMenu& menu = *StartMenu::instance;
        menu.ShowMyGames(false);
        EXPECT_TRUE(StepUntil([&] { return menu.activeMenu == StartMenu::MENU_MY_GAMES; }));
        EXPECT_EQ(menu.LISTBOX_MyGames->data.size(), games);
        return menu;
    }

    TempDir folder_;
    ServerProcess server_{{"--database", "sqlite:" + (folder_ / "players.db").string(),
                           "--registrations-per-minute", "50"}};
};

TEST_F(MenuAccount, ANewPlayerRegistersPlaysARatedGameAndOpensItFromMyGames) {
    StartMenu& menu = *StartMenu::instance;
    RegisterAnn();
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
    const int bobSeat = StartRatedMatch(*bob);
    ASSERT_GE(bobSeat, 0);
    EXPECT_EQ(Multiplayer::instance->PlayerName(1 - bobSeat), "Ann (1500?)");
    EXPECT_FALSE(LabelStarting("Bob (1500?)").empty()) << "the ratings beside the names";

    // Bob concedes.
    bob->Send("2 3");
    const auto own = ShownRatingChange(bobSeat);
    EXPECT_EQ(own[0], 1500);
    EXPECT_GT(own[1], 1500);

    // Back in the menu, the game is in "My games", with its variant and how it ended, and
    // opens as a replay.
    StartMenu& again = ShowMyGamesInMenu(1);
    ASSERT_EQ(again.LISTBOX_MyGames->data.size(), 1u);
    const std::string& title = again.LISTBOX_MyGames->data[0].title;
    EXPECT_EQ(title.rfind("Bob · " + Language::Message(Language::RESULT_WON) + "\n", 0), 0u)
        << title;
    EXPECT_NE(title.find(Language::Message(Language::VARIANT_NAMES + 0) + " · " +
                         Language::Message(Language::END_REASONS + 5)),
              std::string::npos)
        << "Standard, by resignation: " << title;
    EXPECT_EQ(again.LISTBOX_MyGames->data[0].date, "1500 → " + std::to_string(own[1]));
    again.OpenArchivedGame(0);
    ASSERT_TRUE(StepUntil([] {
        return GameManager::instance != nullptr && GameManager::instance->Mode() == REPLAY;
    }));
    // The replay was read: the board holds both kings where they were placed.
    EXPECT_EQ(GameManager::instance->Live().KingSquare(1), (Vec2i{7, 4}));
    EXPECT_EQ(GameManager::instance->Live().KingSquare(0), (Vec2i{1, 4}));
    EXPECT_FALSE(engine.data->List("Replays", "online-*.rpl").empty());
}

TEST_F(MenuAccount, WhenTheOpponentLeavesARatedGameItsRatingChangeIsStillShown) {
    RegisterAnn();
    auto bob = Opponent("Bob");
    const int bobSeat = StartRatedMatch(*bob);
    ASSERT_GE(bobSeat, 0);
    bob->Close();  // a forfeit: the server tells Ann, then records and rates the game
    EXPECT_TRUE(StepUntil([] { return GameManager::instance->State() == ENDED; }));
    EXPECT_GT(ShownRatingChange(bobSeat)[1], 1500);
    // The panel's line then tells the new rating of the variant.
    EXPECT_EQ(Multiplayer::instance->accountRatings[0].rating,
              (*Multiplayer::instance->ratingChange)[static_cast<size_t>(1 - bobSeat)][1]);
}

TEST_F(MenuAccount, AGameLeftBeforeBothKingsStoodIsListedWithoutAReplayAndSaysWhy) {
    RegisterAnn();
    auto bob = Opponent("Bob");
    const int bobSeat = StartRatedMatch(*bob, 1);  // only player 1's king is placed
    ASSERT_GE(bobSeat, 0);
    bob->Close();
    EXPECT_GT(ShownRatingChange(bobSeat)[1], 1500) << "the game was rated";

    StartMenu& menu = ShowMyGamesInMenu(1);
    ASSERT_EQ(menu.LISTBOX_MyGames->data.size(), 1u);
    const std::string& title = menu.LISTBOX_MyGames->data[0].title;
    EXPECT_NE(title.find(Language::Message(Language::VARIANT_NAMES + 0) + " · " +
                         Language::Message(Language::NO_REPLAY_PLACEMENT)),
              std::string::npos)
        << title;
    EXPECT_NE(menu.LISTBOX_MyGames->data[0].date.find(" → "), std::string::npos);
    // Choosing it opens nothing: no replay that the game could not read.
    menu.OpenArchivedGame(0);
    const auto waited = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    StepUntil([&] { return std::chrono::steady_clock::now() > waited; });
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(menu.activeMenu, StartMenu::MENU_MY_GAMES);
    EXPECT_TRUE(engine.data->List("Replays", "online-*.rpl").empty());
}

TEST_F(MenuAccount, RefusalsAreShownAndTheLeaderboardOpens) {
    StartMenu& menu = *StartMenu::instance;
    // A rated match needs an account: the account panel opens and says so.
    menu.RatedMatch();
    EXPECT_EQ(menu.activeMenu, StartMenu::MENU_ACCOUNT);
    EXPECT_EQ(menu.TEXT_AccountStatus->label->text, Language::Message(Language::SIGN_IN_TO_RATE));
    // So does "My games", for its own reason.
    menu.ShowMyGames(false);
    EXPECT_EQ(menu.TEXT_AccountStatus->label->text, Language::Message(Language::SIGN_IN_FOR_GAMES));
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
    // The leaderboard opens at the variant chosen for play, and names it.
    menu.SELECT_Online_Gamemode->NextOption(1);
    menu.OpenLeaderboard();
    ASSERT_TRUE(StepUntil([&] { return menu.activeMenu == StartMenu::MENU_LEADERBOARD; }));
    EXPECT_TRUE(menu.LISTBOX_Leaderboard->data.empty());
    EXPECT_EQ(menu.SELECT_Leaderboard_Gamemode->GetOption(), 1);
    EXPECT_FALSE(menu.SELECT_Leaderboard_Gamemode->text->label->text.empty());
    EXPECT_EQ(menu.SELECT_Leaderboard_Gamemode->text->label->text,
              menu.SELECT_Online_Gamemode->text->label->text);
}

}  // namespace
}  // namespace stackmate::test
