// Premoves and the watcher count of an online game, through the real stackmate-server: the
// game here is the whole program's online game scene (touched on its board), its opponent a
// client of the wire protocol alone, in a private room of the 8 by 8 variant, whose fixed
// formation starts the free moves at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/game_manager.h"
#include "online/multiplayer.h"
#include "rules/player_turns.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "support/headless_test.h"
#include "support/online/server_process.h"
#include "ui/menu_scene.h"
#include "ui/start_menu.h"
#include "widgets/input_field.h"
#include "widgets/select_button.h"

namespace stackmate::test {
namespace {

using namespace std::chrono_literals;

class OnlinePremove : public HeadlessTest {
  protected:
    // The local player opens the private room ROOM of the 8 by 8 variant; the wire client
    // joins it. True once the local game stands at its free moves.
    bool Pair(const std::string& room) {
        if (!server.Started()) return false;
        Preferences::Init();
        engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
        engine.preferences->SetString(Preferences::KEY_NAME_PLAYER1, "Ann");
        StartProgram(engine, {});
        if (StartMenu::instance == nullptr) return false;
        Multiplayer& online = Multiplayer::Create();
        online.serverAddress = server.Url();
        online.onRelaySent = [this](const std::string& payload) { sent.push_back(payload); };
        StartMenu& menu = *StartMenu::instance;
        menu.SELECT_Online_Gamemode->NextOption(1);  // the 8x8 variant
        menu.INPUTTEXT_Room->SetText(room);
        menu.QuickMatch(true);
        if (!StepUntil([&] { return online.IsSearching() && online.connection != nullptr; }))
            return false;
        // The room is open before the opponent comes.
        StepFor(300ms);
        opponent = std::make_unique<WireClient>(server.Port());
        opponent->Send("0 7 Bob");
        if (opponent->Receive() != "3 1") return false;
        opponent->Send("3 1 " + room);
        const auto found = opponent->Receive().value_or("");
        if (found.rfind("0 ", 0) != 0) return false;
        if (opponent->Receive().value_or("").rfind("9 ", 0) != 0) return false;  // its credential
        if (!StepUntil([] {
                return GameManager::instance != nullptr &&
                       GameManager::instance->State() == FREE_MOVES;
            }))
            return false;
        game = GameManager::instance;
        game->SetOnlineSendDelay(0.1);
        platform::Node& root = engine.scenes.Current()->root;
        table = root.Find("Table") != nullptr ? root.Find("Table")->Get<Table>() : nullptr;
        ui = root.Find("UserInterface") != nullptr
                 ? root.Find("UserInterface")->Get<UserInterface>()
                 : nullptr;
        local = game->MultiplayerId();
        return table != nullptr && ui != nullptr && (local == 0 || local == 1);
    }

    // Runs frames on real time (for the network) until `done`, at most 5 s.
    bool StepUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Step();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void StepFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            engine.Step();
            std::this_thread::sleep_for(1ms);
        }
    }

    // A square of `side`'s half as that side sees it (rank 0 its back rank).
    static Vec2i Own(int side, int rank, int file) { return {side == 0 ? rank : 7 - rank, file}; }
    static std::string Payload(Vec2i from, Vec2i to) {
        return "1 " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
               std::to_string(to.x) + " " + std::to_string(to.y);
    }
    void Touch(Vec2i square) { table->OnTouch({square.x + 0.5f, square.y + 0.5f, 0}); }
    std::string Info() const { return ui->INFO->label->text; }

    // The opponent plays; the local game receives the turn.
    void OpponentPlays(Vec2i from, Vec2i to) {
        const size_t turns = game->Turns().size();
        opponent->Send("2 " + Payload(from, to));
        EXPECT_TRUE(StepUntil([&] { return game->Turns().size() > turns; }));
    }
    // The local side plays by two touches; the opponent receives the turn.
    void LocalPlays(Vec2i from, Vec2i to) {
        const size_t count = sent.size();
        Touch(from);
        Touch(to);
        ASSERT_TRUE(StepUntil([&] { return sent.size() > count; }));
        EXPECT_EQ(opponent->Receive(), "1 " + Payload(from, to));
    }
    // Brings the game to the opponent's turn: player 0 moves first.
    void AwaitOpponent() {
        if (local == 0) LocalPlays(Own(0, 1, 0), Own(0, 2, 0));
        ASSERT_EQ(game->Player(), 1 - local);
    }
    // The local side keeps a move by two touches while the opponent thinks.
    void Premove(Vec2i from, Vec2i to) {
        Touch(from);
        ASSERT_EQ(table->movesPreview, game->GetPiece(from)) << "its targets are previewed";
        Touch(to);
        ASSERT_EQ(game->KeptMove().piece, game->GetPiece(from));
        EXPECT_EQ(game->KeptMove().square, to);
        EXPECT_EQ(table->MARKER_kept.usedMarkers.size(), 2u) << "shown as pending";
    }

    ServerProcess server;
    std::unique_ptr<WireClient> opponent;
    std::vector<std::string> sent;  // the local client's relays, in order
    GameManager* game = nullptr;
    Table* table = nullptr;
    UserInterface* ui = nullptr;
    int local = -1;
};

TEST_F(OnlinePremove, APremoveIsPlayedTheMomentTheOpponentsTurnArrives) {
    ASSERT_TRUE(Pair("played"));
    AwaitOpponent();
    const Vec2i from = Own(local, 1, 7), to = Own(local, 2, 7);  // the h-pawn one rank up
    const Piece* pawn = game->GetPiece(from);
    Premove(from, to);
    EXPECT_EQ(Info().rfind("Premove <sprite=", 0), 0u) << Info();
    EXPECT_TRUE(game->Turns().empty() || game->Turns().back().piece->owner == local);

    const size_t count = sent.size();
    OpponentPlays(Own(1 - local, 1, 0), Own(1 - local, 2, 0));
    // Played as soon as the turn came, and relayed like any local move.
    EXPECT_EQ(game->Turns().back().piece, pawn);
    EXPECT_EQ(game->GetPiece(to), pawn);
    EXPECT_EQ(game->Player(), 1 - local);
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_TRUE(table->MARKER_kept.usedMarkers.empty());
    ASSERT_TRUE(StepUntil([&] { return sent.size() > count; }));
    EXPECT_EQ(opponent->Receive(), "1 " + Payload(from, to));
}

TEST_F(OnlinePremove, APremoveTheOpponentsTurnMadeIllegalIsDroppedWithItsReason) {
    ASSERT_TRUE(Pair("dropped"));
    AwaitOpponent();
    // The cannon on top of the c-pawn keeps a ray two ranks up the file; the opponent's cannon
    // comes down the same file to the square between.
    const Vec2i cannon = Own(local, 1, 2), target = Own(local, 3, 2);
    Premove(cannon, target);
    const size_t count = sent.size();
    OpponentPlays(Own(1 - local, 1, 2), Own(local, 2, 2));

    EXPECT_EQ(game->Player(), local) << "nothing was played";
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    const std::string mine = std::to_string(CANNON + 14 * local);
    const std::string theirs = std::to_string(CANNON + 14 * (1 - local));
    EXPECT_EQ(Info(), "<sprite=" + mine + "> " + SquareName(cannon) + "/2 cannot reach " +
                          SquareName(target) + ": <sprite=" + theirs + "> " +
                          SquareName(Own(local, 2, 2)) + "/1 is in the way.");
    StepFor(400ms);
    EXPECT_EQ(sent.size(), count) << "nothing was sent";
}

TEST_F(OnlinePremove, ATouchOnAnEmptySquareOrEscapeCancelsAPremove) {
    ASSERT_TRUE(Pair("cancelled"));
    AwaitOpponent();
    Premove(Own(local, 1, 7), Own(local, 2, 7));
    Touch(Own(local, 4, 4));  // an empty square no target
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_TRUE(table->MARKER_kept.usedMarkers.empty());

    // Escape cancels too, and opens no menu while it does.
    Premove(Own(local, 1, 7), Own(local, 2, 7));
    engine.Device().PressBack();
    engine.Step();
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_FALSE(ui->menuActive);

    const size_t count = sent.size();
    OpponentPlays(Own(1 - local, 1, 0), Own(1 - local, 2, 0));
    StepFor(400ms);
    EXPECT_EQ(game->Player(), local) << "the local side is to move: nothing was kept";
    EXPECT_EQ(sent.size(), count);
}

TEST_F(OnlinePremove, PlayersAndWatchersSeeHowManyWatchAsTheyComeAndGo) {
    ASSERT_TRUE(Pair("watched"));
    EXPECT_EQ(ui->TEXT_Watchers->label->text, "");
    auto watcher = std::make_unique<WireClient>(server.Port());
    watcher->Send("5 watched");
    EXPECT_EQ(watcher->Receive().value_or("").rfind("6 1 ", 0), 0u) << "the snapshot";
    EXPECT_EQ(watcher->Receive(), "20 1");
    EXPECT_EQ(opponent->Receive(), "20 1");
    EXPECT_TRUE(StepUntil([&] { return ui->TEXT_Watchers->label->text == "Watching: 1"; }));
    auto second = std::make_unique<WireClient>(server.Port());
    second->Send("5 watched");
    EXPECT_EQ(second->Receive().value_or("").rfind("6 1 ", 0), 0u);
    EXPECT_EQ(watcher->Receive(), "20 2");
    EXPECT_EQ(opponent->Receive(), "20 2");
    EXPECT_TRUE(StepUntil([&] { return ui->TEXT_Watchers->label->text == "Watching: 2"; }));
    // In the player's language.
    Language::instance->LoadLanguage(5);
    ui->ShowWatchers(2);
    EXPECT_EQ(ui->TEXT_Watchers->label->text, "Zuschauer: 2");
    Language::instance->LoadLanguage(0);
    second->Close();
    watcher->Close();
    EXPECT_EQ(opponent->Receive(), "20 1");
    EXPECT_EQ(opponent->Receive(), "20 0");
    EXPECT_TRUE(StepUntil([&] { return ui->TEXT_Watchers->label->text.empty(); }));
}

}  // namespace
}  // namespace stackmate::test
