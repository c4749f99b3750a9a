// An online game of the whole program's game scene (touched on its board) through the real
// stackmate-server, its opponent a client of the wire protocol alone, in a private room of the
// 8 by 8 variant, whose fixed formation starts the free moves at once.
#pragma once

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

using namespace std::chrono_literals;

class OnlineWindowGame : public HeadlessTest {
  protected:
    struct Pairing {
        std::string room;  // a private room; empty: a quick match
        int variant = 1;   // the 8 by 8 variant unless said
        std::string localName = "Ann", opponentName = "Bob";
        bool opponentFirst = false;  // the opponent waits in the queue before the local player
    };
    // The local player opens the private room ROOM of the 8 by 8 variant; the wire client
    // joins it. True once the local game stands at its free moves.
    bool Pair(const std::string& room) { return Pair(Pairing{room}); }
    // The local player and the wire client meet as `p` says. True once the local game has
    // started (in the 8 by 8 variant at its free moves).
    bool Pair(const Pairing& p) {
        if (!server) server = std::make_unique<ServerProcess>(serverArguments);
        if (!server->Started()) return false;
        Preferences::Init();
        engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
        engine.preferences->SetString(Preferences::KEY_NAME_PLAYER1, p.localName);
        StartProgram(engine, {});
        if (StartMenu::instance == nullptr) return false;
        Multiplayer& online = Multiplayer::Create();
        online.serverAddress = server->Url();
        online.onRelaySent = [this](const std::string& payload) { sent.push_back(payload); };
        const auto opponentJoins = [&] {
            opponent = std::make_unique<WireClient>(server->Port());
            opponent->Send("0 7 " + p.opponentName);
            if (opponent->Receive() != "3 1") return false;
            opponent->Send(p.room.empty() ? "1 " + std::to_string(p.variant)
                                          : "3 " + std::to_string(p.variant) + " " + p.room);
            return true;
        };
        if (p.opponentFirst && !opponentJoins()) return false;
        StartMenu& menu = *StartMenu::instance;
        menu.SELECT_Online_Gamemode->NextOption(p.variant);
        menu.INPUTTEXT_Room->SetText(p.room);
        menu.QuickMatch(!p.room.empty());
        if (!StepUntil([&] { return online.IsSearching() && online.connection != nullptr; }))
            return false;
        // The room is open before the opponent comes.
        StepFor(300ms);
        if (!p.opponentFirst && !opponentJoins()) return false;
        const auto found = opponent->Receive().value_or("");
        if (found.rfind("0 ", 0) != 0) return false;
        if (!p.room.empty() && opponent->Receive().value_or("").rfind("9 ", 0) != 0)
            return false;  // its credential
        if (!StepUntil([&] {
                return GameManager::instance != nullptr &&
                       GameManager::instance->MultiplayerId() >= 0 &&
                       (p.variant != 1 || GameManager::instance->State() == FREE_MOVES);
            }))
            return false;
        game = GameManager::instance;
        platform::Node& root = engine.scenes.Current()->root;
        table = root.Find("Table") != nullptr ? root.Find("Table")->Get<Table>() : nullptr;
        ui = root.Find("UserInterface") != nullptr
                 ? root.Find("UserInterface")->Get<UserInterface>()
                 : nullptr;
        local = game->MultiplayerId();
        return table != nullptr && ui != nullptr && (local == 0 || local == 1);
    }

    // Runs frames on real time (for the network) until `done`, at most `limit`.
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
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

    // The server's arguments, set before Pair starts it.
    std::vector<std::string> serverArguments;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<WireClient> opponent;
    std::vector<std::string> sent;  // the local client's relays, in order
    GameManager* game = nullptr;
    Table* table = nullptr;
    UserInterface* ui = nullptr;
    int local = -1;
};

}  // namespace stackmate::test
