#pragma once

#include <vector>

namespace stackmate::rating {

// A Glicko-2 rating on the familiar scale (1500, deviation 350 for a new player).
struct Glicko2Rating {
    double rating = 1500;
    double deviation = 350;
    double volatility = 0.06;
};

// One game of a rating period: the opponent's rating before it, and the score (1 a win, 0.5 a
// draw, 0 a loss).
struct Glicko2Game {
    Glicko2Rating opponent;
    double score = 0;
};

// The rating after one rating period of `games`, by Glickman's Glicko-2 ("Example of the
// Glicko-2 system", steps 1 to 8), `tau` constraining the change of volatility. A period
// without games only widens the deviation.
Glicko2Rating Glicko2Update(const Glicko2Rating& player, const std::vector<Glicko2Game>& games,
                            double tau);

// The rating after `periods` rating periods without games (a fraction counts in proportion):
// the deviation grows by the volatility, never beyond `maxDeviation`.
Glicko2Rating Glicko2Inactive(const Glicko2Rating& player, double periods, double maxDeviation);

}  // namespace stackmate::rating
