#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace stackmate::server {

// The archive's HTTP API, as read from a request's target:
//   /api/players/NAME                      a player's ratings and counts
//   /api/players/NAME/games?before=ID&limit=N  the player's games, newest first
//   /api/games/ID  and  /api/games/ID.rpl  a game as JSON, or as a replay file
//   /api/leaderboard?format=F              the best rated players of a variant
namespace api {
inline constexpr int DEFAULT_GAMES_PAGE = 20;
inline constexpr int MAX_GAMES_PAGE = 100;

struct Player {
    std::string name;
};
struct PlayerGames {
    std::string name;
    int64_t before = 0;  // 0: from the newest
    int limit = DEFAULT_GAMES_PAGE;
};
struct Game {
    int64_t id = 0;
    bool replay = false;  // the .rpl file
};
struct Leaderboard {
    int format = 0;
};
// A request that cannot be answered: its HTTP status (400, 404) and why.
struct Refused {
    int status = 400;
    std::string reason;
};
}  // namespace api

using ApiRequest =
    std::variant<api::Player, api::PlayerGames, api::Game, api::Leaderboard, api::Refused>;

// Reads `target` (a path under /api/ with its query); names in the path are percent-decoded.
ApiRequest ParseApiRequest(std::string_view target);

// The token of "Authorization: Bearer TOKEN" ("" when the header says nothing of the kind).
std::string BearerToken(std::string_view authorization);

}  // namespace stackmate::server
