/*
 * Rates a finished two-player game with Glicko-2: each deviation is first widened for the time
 * since that player's last rated game, then each player is updated against the other's widened,
 * pre-game values. The functions keep no state and leave their arguments unchanged.
 */
#include "server/ratings.h"

namespace stackmate::server {

PlayerRating CurrentRating(const PlayerRating& rating, int64_t nowMs) {
    if (rating.ratedAt <= 0 || nowMs <= rating.ratedAt) return rating;
    // Fractions count: 36 idle hours make 1.5 periods.
    const double periods =
        static_cast<double>(nowMs - rating.ratedAt) / static_cast<double>(RATING_PERIOD_MS);
    PlayerRating out = rating;
    out.deviation = rating::Glicko2Inactive({rating.rating, rating.deviation, rating.volatility},
                                            periods, INITIAL_DEVIATION)
                        .deviation;
    return out;
}

bool IsProvisional(const PlayerRating& rating) {
    return rating.deviation > PROVISIONAL_DEVIATION;
}

std::array<PlayerRating, 2> RateGame(const std::array<PlayerRating, 2>& before, int winner,
                                     int64_t nowMs) {
    const std::array<PlayerRating, 2> current = {CurrentRating(before[0], nowMs),
                                                 CurrentRating(before[1], nowMs)};
    std::array<PlayerRating, 2> after = current;
    for (int seat = 0; seat < 2; ++seat) {
        // Both seats read `current`, never `after`, so seat 1 does not meet seat 0's already
        // updated rating.
        const PlayerRating& self = current[seat];
        const PlayerRating& other = current[1 - seat];
        // Winner 1 scores seat 0 as 0.0 and seat 1 as 1.0; -1 gives both 0.5.
        const double score = winner < 0 ? 0.5 : winner == seat ? 1.0 : 0.0;
        const rating::Glicko2Rating rated = rating::Glicko2Update(
            {self.rating, self.deviation, self.volatility},
            {{{other.rating, other.deviation, other.volatility}, score}}, RATING_TAU);
        PlayerRating& out = after[seat];
        out.rating = rated.rating;
        out.deviation = rated.deviation;
        out.volatility = rated.volatility;
        ++out.games;
        out.wins += winner == seat;
        out.losses += winner == 1 - seat;
        out.draws += winner < 0;
        // The next widening counts from this game's end.
        out.ratedAt = nowMs;
    }
    return after;
}

}  // namespace stackmate::server
