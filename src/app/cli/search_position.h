#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/live_legal.h"
#include "game/position_file.h"
#include "rules/board_view.h"
#include "rules/piece_set.h"
#include "rules/piece_type.h"

namespace stackmate::cli {

// A position of the command line with everything it needs: its pattern table (the one its board
// copy is made with), its board copy with both reserves, and the pieces it owns.
struct CliPosition {
    RulePatterns patterns;
    PieceSet set{};
    BoardView view{MAX_TILES, 0, &patterns};
    std::vector<std::unique_ptr<Piece>> owned;
    PositionFile file;       // the position as read (empty for a new game)
    int side = 0;            // the side to move
    bool placement = false;  // still in the placement phase

    CliPosition() = default;
    CliPosition(const CliPosition&) = delete;
    CliPosition& operator=(const CliPosition&) = delete;
};

// Loads the pattern table of `format` (or the file `patternsFile` when it is not empty) and the
// piece set; false with `error` naming the fault.
bool LoadRules(int format, const std::string& patternsFile, CliPosition& out, std::string& error);

// Reads a puzzle-format position file into `out` (rules loaded first); the side to move is the
// file's. False with `error` naming the file and the fault.
bool LoadPositionFile(const std::string& file, int format, CliPosition& out, std::string& error);

// The same position for the live rules: its pieces in file order and the reserves the board
// copy was given.
LiveLegalPosition LivePositionOf(const PositionFile& position, const BoardView& view,
                                 const PatternTable& patterns, int format, int side);

// The empty board of `format` at the start of the placement phase: every piece of the set in
// the reserves, side 1 to place first.
void SetUpNewGame(int format, CliPosition& out);

}  // namespace stackmate::cli
