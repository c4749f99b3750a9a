#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.h"
#include "rules/board_view.h"
#include "rules/piece.h"
#include "rules/piece_set.h"
#include "rules/unassigned_pieces.h"

namespace stackmate {

// A position in the puzzle format: the header "count side [mode [format]]" (mode 2 a free game,
// 0 or no mode a scripted puzzle), then two lines of the twelve reserve counts (kinds PAWN ..
// GENERAL) to keep for side 0 and side 1, then `count` piece lines "type owner x y tier". Lines
// after the pieces (a puzzle's script) are not read here. A leading byte-order mark is skipped.
struct PositionFile {
    struct PieceLine {
        int line = 0;  // line number in the file, from 1 as an editor shows it
        int type = 0, owner = 0, x = 0, y = 0, tier = 0;
    };
    int side = 0;
    int mode = -1;   // -1 when absent; 2 is a free game against the computer
    int format = 0;  // the rule format (0 standard, 1 the 8x8 variant, 2 revised); 0 when absent
    std::array<std::array<int, 12>, 2> reserveKeep{};
    std::vector<PieceLine> pieces;
};

// Reads the text; false with `error` = "FILE:LINE: what is wrong" (lines from 1) and `out`
// untouched.
bool ParsePositionFile(std::string_view text, std::string_view fileName, PositionFile& out,
                       std::string& error);

// The text of a position as ParsePositionFile reads it: the header (the mode written when it is
// given or a format follows, the format when it is not 0), the two reserve lines and one line
// per piece in the given order, each line ended by a line feed.
std::string FormatPositionFile(const PositionFile& position);

// Puts the pieces on `board` in file order (pieces are created in `owned`); refuses a square off
// the board, a tier that is not the height of its tower, a fortress above tier 0, a piece on
// a king, a promoted pawn on a board that does not promote, and a side without exactly
// one king.
bool BuildBoard(const PositionFile& position, std::string_view fileName, Board& board,
                std::vector<std::unique_ptr<Piece>>& owned, std::string& error);

// Each reserve: the piece set minus the side's pieces on the board, then at most the kept count
// of each kind PAWN .. GENERAL (pieces are created in `owned`). The king is never in the reserve.
std::array<UnassignedPieces, 2> BuildReserves(const PieceSet& set, const PositionFile& position,
                                              std::vector<std::unique_ptr<Piece>>& owned);

// The text of `view`'s position in this format as a free game ("count side 2 format"): every
// tower bottom to top, and each reserve's counts kept as they stand.
std::string FormatPositionFile(const BoardView& view, int side, int format);

}  // namespace stackmate
