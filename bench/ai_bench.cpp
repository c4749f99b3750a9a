// Decision time of the searching computer players over the positions of seeded games played on
// board copies, and the compute time of a whole third-generation game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "ai/self_play.h"
#include "platform/random.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"

namespace stackmate {
namespace {

struct Data {
    PatternTable patterns{};
    PieceSet set{};
    Data() {
        std::string error;
        const auto root = platform::TextResources::DefaultRoot();
        LoadStandardPatterns(root, patterns, error);
        LoadPieceSetFile(root, set, error);
    }
};
const Data& GetData() {
    static const Data data;
    return data;
}

// Plays `games` seeded games of `plies` decisions and reports the decision times.
void DecisionTimes(benchmark::State& state, int level) {
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int g = 0; g < 5; ++g) {
            platform::Random::Shared().Seed(100 + g);
            SelfPlay game(GetData().patterns, GetData().set);
            game.Play(120, level, level);
            for (const auto& p : game.plies)
                times.push_back(p.thinkMs);
        }
    }
    std::sort(times.begin(), times.end());
    if (times.empty()) return;
    state.counters["decisions"] = static_cast<double>(times.size());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["max_ms"] = times.back();
}

void BM_AI2Level3Decision(benchmark::State& state) {
    DecisionTimes(state, 3);
}
void BM_AI2Level2Decision(benchmark::State& state) {
    DecisionTimes(state, 2);
}

void BM_AI3WholeGame(benchmark::State& state) {
    size_t plies = 0;
    for (auto _ : state) {
        platform::Random::Shared().Seed(7);
        SelfPlay game(GetData().patterns, GetData().set);
        game.Play(300, 3, 3);
        plies = game.plies.size();
    }
    state.counters["plies"] = static_cast<double>(plies);
}

BENCHMARK(BM_AI2Level3Decision)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AI2Level2Decision)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AI3WholeGame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace stackmate
