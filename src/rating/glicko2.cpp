/*
 * Computes Glicko-2 ratings: a period's games give a new rating, deviation and volatility, and
 * idle time only widens the deviation. Inputs are moved to the internal scale, each game adds to a
 * variance and an improvement sum, the volatility is solved from those, and the results are scaled
 * back. Nothing is kept between calls.
 */
#include "rating/glicko2.h"

#include <algorithm>
#include <cmath>

namespace stackmate::rating {

namespace {

// The Glicko-2 scale: mu = (r - 1500) / 173.7178, phi = RD / 173.7178.
constexpr double SCALE = 173.7178;
constexpr double BASE = 1500;
// Convergence tolerance of the volatility's iteration.
constexpr double EPSILON = 0.000001;
constexpr double PI = 3.14159265358979323846;

// Weight of a game by the opponent's uncertainty: 1 at phi 0, about 0.876 at phi 1.
double G(double phi) {
    return 1 / std::sqrt(1 + 3 * phi * phi / (PI * PI));
}

double Expected(double mu, double muOpponent, double phiOpponent) {
    return 1 / (1 + std::exp(-G(phiOpponent) * (mu - muOpponent)));
}

// Step 5: the new volatility, found by the Illinois algorithm.
double NewVolatility(double phi, double sigma, double delta, double v, double tau) {
    // Solving for x = ln(sigma^2) keeps the volatility positive; tau must not be zero, as f
    // divides by its square.
    const double a = std::log(sigma * sigma);
    const auto f = [&](double x) {
        const double ex = std::exp(x);
        const double d = phi * phi + v + ex;
        return ex * (delta * delta - phi * phi - v - ex) / (2 * d * d) - (x - a) / (tau * tau);
    };
    double A = a;
    double B;
    if (delta * delta > phi * phi + v) {
        B = std::log(delta * delta - phi * phi - v);
    } else {
        // Here f(a) is negative, so the root lies below a: step down by tau until f is no longer
        // negative.
        int k = 1;
        while (f(a - k * tau) < 0)
            ++k;
        B = a - k * tau;
    }
    double fA = f(A);
    double fB = f(B);
    while (std::fabs(B - A) > EPSILON) {
        const double C = A + (A - B) * fA / (fB - fA);
        const double fC = f(C);
        if (fC * fB <= 0) {
            A = B;
            fA = fB;
        } else {
            // The same end was kept again; halving its value pulls the next estimate towards it,
            // so the bracket does not stall.
            fA /= 2;
        }
        B = C;
        fB = fC;
    }
    return std::exp(A / 2);
}

}  // namespace

Glicko2Rating Glicko2Update(const Glicko2Rating& player, const std::vector<Glicko2Game>& games,
                            double tau) {
    const double mu = (player.rating - BASE) / SCALE;
    const double phi = player.deviation / SCALE;
    const double sigma = player.volatility;
    // Without games inverseV would be 0 and v infinite. Only the deviation grows: 200 with
    // volatility 0.06 becomes about 200.27.
    if (games.empty()) {
        Glicko2Rating out = player;
        out.deviation = std::sqrt(phi * phi + sigma * sigma) * SCALE;
        return out;
    }
    // Steps 3 and 4: the estimated variance and the estimated improvement.
    double inverseV = 0;
    double sum = 0;
    for (const Glicko2Game& game : games) {
        const double muJ = (game.opponent.rating - BASE) / SCALE;
        const double phiJ = game.opponent.deviation / SCALE;
        const double g = G(phiJ);
        const double e = Expected(mu, muJ, phiJ);
        inverseV += g * g * e * (1 - e);
        // Against an equal rating e is 0.5, so a score of 1 adds g / 2 and a score of 0.5 adds
        // nothing.
        sum += g * (game.score - e);
    }
    const double v = 1 / inverseV;
    const double delta = v * sum;
    // Steps 5 to 7.
    const double sigmaNew = NewVolatility(phi, sigma, delta, v, tau);
    const double phiStar = std::sqrt(phi * phi + sigmaNew * sigmaNew);
    // Precisions add, so the games pull the deviation below phiStar.
    const double phiNew = 1 / std::sqrt(1 / (phiStar * phiStar) + 1 / v);
    const double muNew = mu + phiNew * phiNew * sum;
    // Step 8: back to the familiar scale.
    return {muNew * SCALE + BASE, phiNew * SCALE, sigmaNew};
}

Glicko2Rating Glicko2Inactive(const Glicko2Rating& player, double periods, double maxDeviation) {
    Glicko2Rating out = player;
    const double phi = player.deviation / SCALE;
    const double grown =
        std::sqrt(phi * phi + std::max(0.0, periods) * player.volatility * player.volatility);
    // The cap also lowers a deviation that already exceeded it; negative periods count as zero.
    out.deviation = std::min(grown * SCALE, maxDeviation);
    return out;
}

}  // namespace stackmate::rating
