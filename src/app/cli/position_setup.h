#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/position_file.h"
#include "game/live_legal.h"
#include "rules/board_view.h"
#include "rules/compiled_patterns.h"
#include "rules/piece_set.h"
#include "rules/unassigned_pieces.h"

namespace stackmate::cli {

// A puzzle-format position set up as a board copy: the pattern table in force, the copy with
// both reserves (its statistics not yet computed) and the pieces it owns.
struct CopyPosition {
    PatternTable patterns{};
    RulePatterns rules;
    PositionFile position;
    std::vector<std::unique_ptr<Piece>> owned;
    std::unique_ptr<BoardView> view;
};

// Loads the pattern table of `format` (or `patternsFile` when not empty), the piece set and the
// position file; false with `error` naming the file and the fault.
bool LoadCopyPosition(const std::filesystem::path& dataRoot, const std::string& file, int format,
                      const std::string& patternsFile, CopyPosition& out, std::string& error);

// Each reserve: the piece set minus the side's pieces on the board, then at most the kept count
// of each kind PAWN .. GENERAL. The king is never in the reserve.
std::array<UnassignedPieces, 2> BuildReserves(const PieceSet& set, const PositionFile& position,
                                              std::vector<std::unique_ptr<Piece>>& owned);

// The same position for the live rules: its pieces in file order and the reserves the board
// copy was given.
LiveLegalPosition LivePositionOf(const PositionFile& position, const BoardView& view,
                                 const PatternTable& patterns, int format, int side);

}  // namespace stackmate::cli
