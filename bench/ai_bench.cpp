// Decision times of the searching computer players over the positions of seeded battle games
// played through the game controller (median, p99, max), and the compute time of a whole game
// of the third generation against itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "game/battle_runner.h"
#include "platform/headless/headless_engine.h"
#include "platform/log.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_builder.h"

namespace stackmate {
namespace {

constexpr int GAMES = 8;
constexpr int MAX_PLIES = 300;
constexpr uint64_t FIRST_SEED = 100;

platform::HeadlessEngine& Engine() {
    static platform::HeadlessEngine* engine = [] {
        static platform::HeadlessEngine e;
        e.MakeCurrent();
        Preferences::Init();
        Language::Create().LoadLanguage(0);
        GameSettings::Create();
        return &e;
    }();
    return *engine;
}

BattleResult Play(const char* white, const char* black, uint64_t seed) {
    BattleOptions options;
    options.white = *BattlePlayer::Parse(white);
    options.black = *BattlePlayer::Parse(black);
    options.maxPlies = MAX_PLIES;
    platform::LogCapture quiet;  // the players' timing lines
    return PlayBattleGame(
               Engine(), [](platform::Scene& s) { return BuildGameScene(s); }, options, seed)
        .value_or(BattleResult{});
}

// Plays the seeded games and reports the free-move decision times.
void DecisionTimes(benchmark::State& state, const char* player) {
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int g = 0; g < GAMES; ++g)
            for (const BattleDecision& d : Play(player, player, FIRST_SEED + g).decisions)
                if (!d.placing) times.push_back(d.thinkMs);
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["decisions"] = static_cast<double>(times.size());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["max_ms"] = times.back();
}

void BM_AI2Level3Decision(benchmark::State& state) {
    DecisionTimes(state, "3");
}
void BM_AI3Decision(benchmark::State& state) {
    DecisionTimes(state, "ai3");
}

// A whole game through the controller; think_ms is the players' share of it.
void BM_AI3WholeGame(benchmark::State& state) {
    BattleResult result;
    for (auto _ : state)
        result = Play("ai3", "ai3", 7);
    state.counters["plies"] = result.plies;
    state.counters["think_ms"] =
        std::accumulate(result.decisions.begin(), result.decisions.end(), 0.0,
                        [](double sum, const BattleDecision& d) { return sum + d.thinkMs; });
}

BENCHMARK(BM_AI2Level3Decision)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AI3Decision)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AI3WholeGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace stackmate
