#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol.h"
#include "server/ratings.h"

namespace stackmate::server::store {

// A registered player. `nameKey` is the name as compared (case and width folded): unique.
struct Account {
    int64_t id = 0;
    std::string name;
    std::string passwordHash;  // argon2id, in libsodium's string form
};

using FormatRatings = std::array<PlayerRating, online::VARIANTS>;

// One turn of an archived game: the relay payload as the referee kept it, and when it came,
// in milliseconds after the game's start.
struct ArchivedTurn {
    int64_t atMs = 0;
    std::string payload;
};

// One side of a game: its account (0 for a guest), the name it played under and, in a rated
// game, its rating before and after.
struct GameSide {
    int64_t account = 0;
    std::string name;
    std::optional<PlayerRating> before;
    std::optional<PlayerRating> after;
};

// A finished online game as the archive keeps it. `key` tells the game apart from every other
// (its room's id and the game's number in the room): a game is recorded once by it.
struct FinishedGame {
    int64_t id = 0;  // the archive's number, once recorded
    std::string key;
    int format = 0;
    bool rated = false;
    bool privateRoom = false;
    int winner = -1;  // the seat that won, -1 a draw
    std::string reason;
    int64_t startedAt = 0;  // ms since the epoch
    int64_t endedAt = 0;
    std::array<GameSide, 2> sides;  // by seat: White, Black
    std::vector<ArchivedTurn> turns;
};

// What recording a game did: its archive number, and the ratings before and after for a
// rated game. `fresh` is false when the game was already recorded (nothing changed again).
struct RecordOutcome {
    int64_t id = 0;
    bool fresh = false;
    std::array<std::optional<PlayerRating>, 2> before;
    std::array<std::optional<PlayerRating>, 2> after;
};

// A line of a player's history: the game without its turns.
using GameSummary = FinishedGame;

struct LeaderboardEntry {
    std::string name;
    PlayerRating rating;
};

// The archive's form of a game's turns: one line a turn, "MS PAYLOAD".
std::string FormatTurns(const std::vector<ArchivedTurn>& turns);
std::vector<ArchivedTurn> ParseTurns(const std::string& text);

}  // namespace stackmate::server::store
