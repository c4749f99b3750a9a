#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ai/master/move.h"
#include "game/position_file.h"
#include "game/puzzle_file.h"

namespace stackmate::mining {

// A puzzle found by the miner: the position (side 0 to move, the solver), its lines of play
// (each the solver's and the defender's turns alternating, ending with the solver's), the
// themes read from the main line, and how hard the search found it.
struct MinedPuzzle {
    enum class Kind { MATE, TACTIC };
    Kind kind = Kind::MATE;
    PositionFile position;
    // The main line first; one line per forced defence kept.
    std::vector<std::vector<master::Move>> lines;
    // The solver's turns in the main line.
    int length = 0;
    std::vector<std::string> themes;
    // Nodes the first search needed before it settled on the key turn for good.
    uint64_t keyNodes = 0;
    // The puzzle's starting rating (see PuzzleRating).
    int rating = 0;

    // The file name (without extension): the content hash of the position, 16 hex digits.
    std::string Name() const;
    // The themes joined by commas.
    std::string ThemeList() const;
    // The puzzle in the puzzle format: the position, the goal's tips and one case per line.
    PuzzleFile ToPuzzleFile() const;
};

// A turn of the search as a case entry of the puzzle format.
PuzzleEntry EntryOf(const master::Move& move);

// The 64-bit FNV-1a hash of a text, as 16 lower-case hex digits.
std::string ContentHash(std::string_view text);

// The starting rating of a puzzle: longer lines and a key turn the search needs more nodes to
// settle on rate higher (docs/puzzles.md gives the formula).
int PuzzleRating(MinedPuzzle::Kind kind, int length, uint64_t keyNodes);

}  // namespace stackmate::mining
