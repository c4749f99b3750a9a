#pragma once

#include <vector>

namespace stackmate::rating {

// A Glicko-2 rating on the familiar scale (1500 and a deviation of 350 for a newcomer).
struct Glicko2Rating {
    double rating = 1500;
    double deviation = 350;
    double volatility = 0.06;
};

// One game of a rating period: the opponent's rating before it and the score (1 a win, 0.5 a
// draw, 0 a loss).
struct Glicko2Game {
    Glicko2Rating opponent;
    double score = 0;
};

// The system constant that limits how fast the volatility changes (Glickman suggests 0.3 to
// 1.2; his worked example uses 0.5).
inline constexpr double GLICKO2_TAU = 0.5;

// The rating after one rating period of `games`, by Glickman's "Example of the Glicko-2
// system" (steps 1 to 8; the volatility found by the Illinois algorithm). A period without
// games only widens the deviation by the volatility.
Glicko2Rating Glicko2Update(const Glicko2Rating& player, const std::vector<Glicko2Game>& games,
                            double tau = GLICKO2_TAU);

}  // namespace stackmate::rating
