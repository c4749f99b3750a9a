#pragma once

#include <array>
#include <cstdint>

#include "rating/glicko2.h"

namespace stackmate::server {

// How the server rates its players: Glicko-2 per format, each rated game a rating period of
// its own, and a deviation that widens with the days without a rated game.
inline constexpr double INITIAL_RATING = 1500;
inline constexpr double INITIAL_DEVIATION = 350;
inline constexpr double INITIAL_VOLATILITY = 0.06;
inline constexpr double RATING_TAU = 0.5;
// The deviation widens as if one rating period passed each day without a rated game.
inline constexpr int64_t RATING_PERIOD_MS = 24LL * 60 * 60 * 1000;
// A rating is provisional while its deviation is above this; the leaderboard takes only
// ratings at or below it, of players with at least LEADERBOARD_MIN_GAMES rated games.
inline constexpr double PROVISIONAL_DEVIATION = 110;
inline constexpr int64_t LEADERBOARD_MIN_GAMES = 10;
inline constexpr int LEADERBOARD_SIZE = 100;

// One player's rating in one format, with the rated games' counts.
struct PlayerRating {
    double rating = INITIAL_RATING;
    double deviation = INITIAL_DEVIATION;
    double volatility = INITIAL_VOLATILITY;
    int64_t games = 0;
    int64_t wins = 0;
    int64_t draws = 0;
    int64_t losses = 0;
    int64_t ratedAt = 0;  // the last rated game's end, ms since the epoch (0: never rated)
};

// The rating as of `nowMs`: the deviation widened for the days since the last rated game.
PlayerRating CurrentRating(const PlayerRating& rating, int64_t nowMs);
bool IsProvisional(const PlayerRating& rating);

// Both players' ratings after a game between them that ended at `nowMs`; `winner` 0 or 1 names
// the seat that won, -1 a draw.
std::array<PlayerRating, 2> RateGame(const std::array<PlayerRating, 2>& before, int winner,
                                     int64_t nowMs);

}  // namespace stackmate::server
