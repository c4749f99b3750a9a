#include "rating/glicko2.h"

#include <cmath>
#include <numbers>

namespace stackmate::rating {

namespace {

constexpr double SCALE = 173.7178;  // between the Glicko and the Glicko-2 scale
constexpr double CENTRE = 1500;
constexpr double EPSILON = 0.000001;  // where the volatility's iteration stops

double G(double phi) {
    return 1.0 / std::sqrt(1.0 + 3.0 * phi * phi / (std::numbers::pi * std::numbers::pi));
}

double Expected(double mu, double muJ, double phiJ) {
    return 1.0 / (1.0 + std::exp(-G(phiJ) * (mu - muJ)));
}

// Step 5: the new volatility, the root of f by the Illinois algorithm.
double NewVolatility(double sigma, double phi, double v, double delta, double tau) {
    const double a = std::log(sigma * sigma);
    auto f = [&](double x) {
        const double ex = std::exp(x);
        const double d = phi * phi + v + ex;
        return ex * (delta * delta - phi * phi - v - ex) / (2.0 * d * d) - (x - a) / (tau * tau);
    };
    double A = a;
    double B;
    if (delta * delta > phi * phi + v) {
        B = std::log(delta * delta - phi * phi - v);
    } else {
        int k = 1;
        while (f(a - k * tau) < 0)
            ++k;
        B = a - k * tau;
    }
    double fA = f(A), fB = f(B);
    while (std::abs(B - A) > EPSILON) {
        const double C = A + (A - B) * fA / (fB - fA);
        const double fC = f(C);
        if (fC * fB <= 0) {
            A = B;
            fA = fB;
        } else {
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
    const double mu = (player.rating - CENTRE) / SCALE;
    const double phi = player.deviation / SCALE;
    const double sigma = player.volatility;
    if (games.empty()) {
        Glicko2Rating widened = player;
        widened.deviation = SCALE * std::sqrt(phi * phi + sigma * sigma);
        return widened;
    }
    double inverseV = 0, sum = 0;
    for (const Glicko2Game& game : games) {
        const double muJ = (game.opponent.rating - CENTRE) / SCALE;
        const double phiJ = game.opponent.deviation / SCALE;
        const double g = G(phiJ);
        const double e = Expected(mu, muJ, phiJ);
        inverseV += g * g * e * (1 - e);
        sum += g * (game.score - e);
    }
    const double v = 1.0 / inverseV;
    const double delta = v * sum;
    const double sigmaNew = NewVolatility(sigma, phi, v, delta, tau);
    const double phiStar = std::sqrt(phi * phi + sigmaNew * sigmaNew);
    const double phiNew = 1.0 / std::sqrt(1.0 / (phiStar * phiStar) + 1.0 / v);
    const double muNew = mu + phiNew * phiNew * sum;
    return {SCALE * muNew + CENTRE, SCALE * phiNew, sigmaNew};
}

}  // namespace stackmate::rating
