/*
 * Answers one-line queries about the running game with JSON text. ProbeGame splits the query into
 * a verb and a name and passes it to one helper, which looks up the current scene, the game or the
 * menu afresh on each call. Controls get their screen point from the canvas, board squares from
 * the scene's camera. ProbeGame first makes sure that there is an engine with a current scene, and
 * several helpers use both without testing again.
 */
#include "ui/page_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "scene/board_space.h"
#include "scene/piece_spawner.h"
#include "scene/table.h"
#include "ui/start_menu.h"

namespace stackmate {
namespace {

using platform::Node;
using platform::Vec2;

std::string Point(Vec2 p) {
    // Rounds to whole pixels, so 10.6 becomes 11.
    return "{\"found\": true, \"x\": " + std::to_string(std::lround(p.x)) +
           ", \"y\": " + std::to_string(std::lround(p.y)) + "}";
}

constexpr const char* NOT_FOUND = "{\"found\": false}";

Vec2 ScreenSize() {
    return platform::Engine::Get().device->ScreenSize();
}

std::string NodePoint(const Node* node) {
    // Callers pass the result of a search straight in, so a missing node is handled here, as is
    // one that is switched off.
    if (node == nullptr || !node->active) return NOT_FOUND;
    const platform::Vec3 c = node->WorldPosition();
    return Point(platform::CanvasToScreen({c.x, c.y}, ScreenSize()));
}

Vec2 SquarePoint(Vec2i square) {
    // Adding a half aims at the middle of the square: square (2, 3) becomes the board point (2.5,
    // 3.5), not a corner shared with its neighbours.
    const platform::Vec3 world = BoardToWorld({square.x + 0.5f, square.y + 0.5f, 0});
    return platform::Engine::Get().scenes.Current()->camera.WorldToScreen(world, ScreenSize());
}

// Null when the scene, its "Table" node or the component is absent, as in a scene without a board.
Table* GameTable() {
    platform::Scene* scene = platform::Engine::Get().scenes.Current();
    Node* node = scene != nullptr ? scene->root.Find("Table") : nullptr;
    return node != nullptr ? node->Get<Table>() : nullptr;
}

std::string DescribeGame() {
    platform::Engine& engine = platform::Engine::Get();
    std::string out = "{\"scene\": " + std::to_string(engine.scenes.CurrentIndex());
    // The menu and game fields are written only while those objects exist, so a caller has to
    // expect their keys to be absent. Modes and states are given as their plain numbers.
    if (StartMenu::instance != nullptr)
        out += ", \"menu\": " + std::to_string(StartMenu::instance->activeMenu);
    if (GameManager* game = GameManager::instance) {
        const Table* table = GameTable();
        out += ", \"mode\": " + std::to_string(game->Mode()) +
               ", \"state\": " + std::to_string(game->State()) +
               ", \"player\": " + std::to_string(game->Player()) +
               ", \"turns\": " + std::to_string(game->Turns().size()) +
               ", \"moving\": " + (game->IsPieceMoving() ? "true" : "false") +
               ", \"selected\": " + (table != nullptr && table->selected ? "true" : "false") +
               ", \"ended\": " + (game->IsGameEnded() ? "true" : "false") +
               ", \"side\": " + std::to_string(game->MultiplayerId());
    }
    return out + "}";
}

// Reserve button `number` (from 1) of the side to move.
std::string ReservePoint(int number) {
    GameManager* game = GameManager::instance;
    if (game == nullptr) return NOT_FOUND;
    // Each side has its own reserve node, with the player's number at the end of its name, so the
    // answer follows the side to move.
    Node* spawner = platform::Engine::Get().scenes.Current()->root.Find(
        "MENU_Spawner" + std::to_string(game->Player()));
    auto* reserve = spawner != nullptr ? spawner->Get<MENU_PieceSpawner>() : nullptr;
    return reserve != nullptr ? NodePoint(reserve->Button(number)) : NOT_FOUND;
}

// A square the selected reserve piece may be placed on: the listed ones, or, where the list
// names the forbidden squares, a free one of the own home rows.
std::string PlacePoint() {
    GameManager* game = GameManager::instance;
    Table* table = GameTable();
    if (game == nullptr || table == nullptr || table->selected == nullptr) return NOT_FOUND;
    const auto& p = table->positions;
    const auto listed = [&p](Vec2i s) { return std::find(p.begin(), p.end(), s) != p.end(); };
    // The entry (-1, -1) is a marker, not a square: it says that the list names forbidden squares.
    // Without it the list holds permitted squares and the first one will do.
    if (!listed({-1, -1})) return p.empty() ? NOT_FOUND : Point(SquarePoint(p.front()));
    // Owner 0 counts its home rows up from row 0, the other side down from the last row. On a
    // board of 5 the second side tries rows 4, 3 and 2.
    const int row = table->selected->owner == 0 ? 0 : game->Tiles() - 1;
    for (int r = 0; r < 3; ++r)
        for (int y = 0; y < game->Tiles(); ++y) {
            const Vec2i s{row == 0 ? r : row - r, y};
            // The list need not name occupied squares, so the board is asked as well.
            if (!listed(s) && game->GetPiece(s) == nullptr) return Point(SquarePoint(s));
        }
    return NOT_FOUND;
}

std::string MovePoints() {
    GameManager* game = GameManager::instance;
    if (game == nullptr) return NOT_FOUND;
    // Takes the first piece that has a target and its first target. A piece without targets is
    // passed over, so one blocked piece does not end the search.
    for (Piece* piece : game->GetMoves()) {
        const std::vector<Vec2i> targets = game->CalculateMoves(piece);
        if (targets.empty()) continue;
        return "{\"found\": true, \"from\": " + Point(SquarePoint(game->Live().SquareOf(piece))) +
               ", \"to\": " + Point(SquarePoint(targets.front())) + "}";
    }
    return NOT_FOUND;
}

// The live position as a puzzle file's text (the reserves left out), as JSON text.
std::string PositionText() {
    GameManager* game = GameManager::instance;
    if (game == nullptr) return NOT_FOUND;
    std::string quoted;
    // Line breaks and quotes are escaped, because a raw one would break or end the JSON string and
    // the answer has to stay on one line.
    for (const char c : game->PuzzleText())
        quoted += c == '\n'  ? std::string("\\n")
                  : c == '"' ? std::string("\\\"")
                             : std::string(1, c);
    return "{\"found\": true, \"text\": \"" + quoted + "\"}";
}

}  // namespace

std::string ProbeGame(std::string_view query) {
    if (!platform::Engine::HasCurrent() || platform::Engine::Get().scenes.Current() == nullptr)
        return NOT_FOUND;
    // Only the first blank separates, so a node's name may contain blanks itself. A query without
    // one is all verb and leaves the name empty.
    const size_t blank = query.find(' ');
    const std::string_view verb = query.substr(0, blank);
    // Copied into a string because atoi below needs a terminated text, which a string_view does
    // not promise.
    const std::string name(blank == std::string_view::npos ? "" : query.substr(blank + 1));
    if (verb == "game") return DescribeGame();
    if (verb == "place") return PlacePoint();
    // A missing or unreadable number becomes 0, while the buttons count from 1.
    if (verb == "reserve") return ReservePoint(std::atoi(name.c_str()));
    if (verb == "move") return MovePoints();
    if (verb == "position") return PositionText();
    if (verb == "node") return NodePoint(platform::Engine::Get().scenes.Current()->root.Find(name));
    if (verb == "menu") {
        StartMenu* menu = StartMenu::instance;
        if (menu == nullptr || menu->menus[menu->activeMenu] == nullptr) return NOT_FOUND;
        // Searches only below the open panel, so a control of the same name in another panel
        // cannot be returned.
        return NodePoint(menu->menus[menu->activeMenu]->Find(name));
    }
    // An unknown verb gets the same answer as a search without a result.
    return NOT_FOUND;
}

}  // namespace stackmate
