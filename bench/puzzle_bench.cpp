// The shipped mined puzzles solved by the Master search: how soon, within 100 ms a puzzle, its
// best turn becomes the puzzle's first turn for good.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "ai/master/search.h"
#include "game/mined_puzzle_list.h"
#include "game/puzzle_file.h"
#include "mining/mined_puzzle.h"
#include "mining/puzzle_finder.h"
#include "mining/puzzle_position.h"
#include "mining/themes.h"
#include "platform/text_resources.h"

namespace stackmate {
namespace {

constexpr int MOVETIME_MS = 100;
constexpr const char* LIST = "Puzzles/Mined/Mined_List";
constexpr const char* FOLDER = "Puzzles/Mined/";

bool SameTurn(const master::Move& m, const PuzzleEntry& e) {
    const PuzzleEntry of = mining::EntryOf(m);
    return of.type == e.type && of.from == e.from && of.to == e.to;
}

// The time the search took to settle on the key turn, or nothing when it ended on another.
std::optional<double> SolveTime(const PuzzleFile& puzzle, const mining::MiningRules& rules) {
    mining::PuzzlePosition position;
    std::string error;
    if (puzzle.cases.empty() || !position.Build(puzzle.position, rules, error)) return std::nullopt;
    const PuzzleEntry& key = puzzle.cases.front().front();
    master::SearchBoard board;
    position.ResetSearchBoard(board);
    master::MoveList legal;
    mining::LegalTurns(board, legal);
    master::Search search;
    master::SearchLimits limits;
    limits.movetimeMs = MOVETIME_MS;
    std::optional<double> settled;
    const master::SearchResult result =
        search.Run(board, limits, &legal, [&](const master::SearchInfo& info) {
            const bool onKey = !info.pv.empty() && SameTurn(info.pv.front(), key);
            if (!onKey)
                settled.reset();
            else if (!settled)
                settled = info.elapsedMs;
        });
    if (!result.found || !SameTurn(result.best, key)) return std::nullopt;
    return settled ? settled : result.info.elapsedMs;
}

double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))];
}

// Reads the shipped list and the rules the miner checks with; a benchmark that cannot is skipped.
bool LoadShippedSet(const platform::TextResources& resources, std::vector<MinedPuzzleEntry>& list,
                    mining::MiningRules& rules, benchmark::State& state) {
    std::string error;
    const std::optional<std::string> text = resources.Load(LIST);
    if (!text || !ParseMinedPuzzleList(*text, LIST, list, error) ||
        !rules.Load(resources.Root(), error)) {
        state.SkipWithError(("the mined puzzles cannot be read: " + error).c_str());
        return false;
    }
    return true;
}

// One run over every shipped puzzle. The counters: how many there are, the share the search
// solves within 100 ms (of all, and by kind), the share solved within 10, 25 and 50 ms, and the
// median and 90th percentile of the solve times (of the solved ones).
void BM_MinedPuzzleSolveTimes(benchmark::State& state) {
    const platform::TextResources resources;
    std::vector<MinedPuzzleEntry> list;
    mining::MiningRules rules;
    if (!LoadShippedSet(resources, list, rules, state)) return;
    std::string error;
    std::vector<double> times;
    // Puzzles and those solved, by kind: mates of 1, 2 and 3 or more turns, and tactics.
    std::array<int, 4> count{}, solved{};
    for (auto _ : state) {
        times.clear();
        count = solved = {};
        for (const MinedPuzzleEntry& entry : list) {
            PuzzleFile puzzle;
            const std::optional<std::string> file = resources.Load(FOLDER + entry.name);
            if (!file || !ParsePuzzleFile(*file, entry.name, puzzle, error)) continue;
            const size_t kind = entry.themes.front().starts_with("mate-in-")
                                    ? static_cast<size_t>(std::min(entry.length, 3) - 1)
                                    : 3;
            ++count[kind];
            if (const std::optional<double> t = SolveTime(puzzle, rules)) {
                times.push_back(*t);
                ++solved[kind];
            }
        }
    }
    std::sort(times.begin(), times.end());
    const double n = static_cast<double>(list.size());
    auto within = [&](double ms) {
        return 100.0 *
               static_cast<double>(
                   std::count_if(times.begin(), times.end(), [&](double t) { return t <= ms; })) /
               n;
    };
    state.counters["puzzles"] = n;
    state.counters["solved_pct"] = 100.0 * static_cast<double>(times.size()) / n;
    state.counters["within_10ms_pct"] = within(10);
    state.counters["within_25ms_pct"] = within(25);
    state.counters["within_50ms_pct"] = within(50);
    const char* kinds[] = {"mate1", "mate2", "mate3plus", "tactic"};
    for (size_t k = 0; k < count.size(); ++k)
        if (count[k] > 0)
            state.counters[std::string(kinds[k]) + "_solved_pct"] = 100.0 * solved[k] / count[k];
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p90_ms"] = Percentile(times, 0.9);
}
// The shipped tactics looked at once more as the miner does before keeping one
// (PuzzleFinder::KeyHoldsDeeper at the default budgets): how many hold, each one that does not
// named on standard error ("unsteady NAME").
void BM_MinedTacticsHoldDeeper(benchmark::State& state) {
    const platform::TextResources resources;
    std::vector<MinedPuzzleEntry> list;
    mining::MiningRules rules;
    if (!LoadShippedSet(resources, list, rules, state)) return;
    std::string error;
    int tactics = 0, hold = 0;
    for (auto _ : state) {
        mining::PuzzleFinder finder(rules, mining::FinderBudgets{});
        for (const MinedPuzzleEntry& entry : list) {
            if (entry.themes.front() != mining::THEME_TACTIC) continue;
            PuzzleFile puzzle;
            const std::optional<std::string> file = resources.Load(FOLDER + entry.name);
            if (!file || !ParsePuzzleFile(*file, entry.name, puzzle, error) || puzzle.cases.empty())
                continue;
            ++tactics;
            if (finder.KeyHoldsDeeper(puzzle.position, puzzle.cases.front().front()))
                ++hold;
            else
                std::cerr << "unsteady " << entry.name << "\n";
        }
    }
    state.counters["tactics"] = tactics;
    state.counters["hold_pct"] = tactics > 0 ? 100.0 * hold / tactics : 0;
}
BENCHMARK(BM_MinedTacticsHoldDeeper)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_MinedPuzzleSolveTimes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace stackmate
