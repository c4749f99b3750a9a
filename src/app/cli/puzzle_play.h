#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"

namespace stackmate::cli {

// How one case of a puzzle played through the game controller: the entries applied, whether
// each was legal, how the game stood at the end ("MATE", "COMPLETE", a draw or "NONE"),
// whether the computer's side was mated, and whether the person's side solved it.
struct PuzzleCaseResult {
    int entries = 0;
    bool legal = true;
    std::string end = "NONE";
    bool mate = false;
    bool solved = false;
};

struct PuzzleRunResult {
    bool freeGame = false;  // a free game has no cases to play
    std::vector<PuzzleCaseResult> cases;
    int Solved() const;
};

// Loads a puzzle or the tutorial as the game does (a file given by path, else a resource name
// such as Puzzles/Puzzle_1) and plays every case from the start through the game controller,
// the person's entries and the script's replies alike, checking each entry against the rules
// when it is played (listed on standard error with `trace`). `engine` must be prepared for a
// headless game; `onCase`, when given, hears of each case as soon as it is played (case index
// from 0). Nothing, with `error` saying why, when the puzzle cannot be read or set up.
std::optional<PuzzleRunResult> PlayPuzzle(
    platform::HeadlessEngine& engine, const std::string& name, bool trace, std::string& error,
    const std::function<void(size_t, const PuzzleCaseResult&)>& onCase = {});

}  // namespace stackmate::cli
