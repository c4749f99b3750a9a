/*
 * Converts positions between their text form, a PositionFile and live boards with reserves.
 * Parsing checks what can be judged line by line, such as field counts, types and owners; squares,
 * tiers and kings wait for BuildBoard, because they depend on the board's size and on the pieces
 * already placed. BuildReserves then works out what is left of the piece set. Both builders append
 * the pieces they make to a vector of the caller, while the board and the reserves are handed
 * plain pointers, so that vector must outlive them. The two formatters write text in the layout
 * the parser reads.
 */
#include "game/position_file.h"

#include <algorithm>

#include "game/text_lines.h"
#include "platform/plain_text.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"
#include "rules/rules_constants.h"

namespace stackmate {

namespace {

// The most pieces a position can hold: every cell of the largest board.
constexpr int MAX_POSITION_PIECES = MAX_TILES * MAX_TILES * TOWER_TIERS;
// The header's modes: a free game against the computer player (no script), and a scripted
// puzzle (the mode written out when a format follows it).
constexpr int FREE_GAME_MODE = 2;
constexpr int SCRIPTED_MODE = 0;

// "FILE:LINE: what" with the line numbered from 1, as an editor shows it; `index` is the
// line's index in the file (0 for the header).
std::string LineError(std::string_view fileName, int index, std::string_view what) {
    return AuthoredError(fileName, index + 1, what);
}

// Parses every field of a line as an integer; false with `error` naming the first bad one.
bool ParseInts(const std::vector<std::string_view>& fields, std::string_view fileName, int line,
               std::vector<int>& values, std::string& error) {
    // The index from 0 becomes a line number from 1 here, as LineError does for the other
    // messages.
    return ParseAuthoredInts(fields, fileName, line + 1, "not an integer", values, error);
}

// Why a piece cannot stand where its line puts it on `board` (its square and tier already
// checked), or nothing: a fortress stands on the ground, nothing stands on a king, and a
// promoted pawn exists only on the board that promotes.
std::string ImpossiblePiece(const Board& board, const PositionFile::PieceLine& p) {
    const std::string kind(PieceTypeName(p.type));
    if (p.type == PROMOTED_PAWN && board.tiles != PROMOTION_TILES)
        return "a " + kind + " on a " + std::to_string(board.tiles) + "x" +
               std::to_string(board.tiles) + " board (pawns are promoted only on " +
               std::to_string(PROMOTION_TILES) + "x" + std::to_string(PROMOTION_TILES) + ")";
    if (p.tier > 0 && p.type == FORTRESS)
        return "a " + kind + " on tier " + std::to_string(p.tier) + " (it stands on tier 0 only)";
    if (p.tier > 0) {
        // Sees only pieces placed from earlier lines. That is enough, since BuildBoard calls this
        // after its height check, when the cell below is already filled.
        const Piece* below = board.GetPiece(p.x, p.y, p.tier - 1);
        if (below != nullptr && below->type == KING)
            return "a " + kind + " stacked on the KING at (" + std::to_string(p.x) + ", " +
                   std::to_string(p.y) + ")";
    }
    return {};
}

// The header "count side [mode [format]]": the side, mode and format into `result`, the piece
// count into `count`.
bool ParseHeader(const std::vector<std::string_view>& head, std::string_view fileName,
                 PositionFile& result, int& count, std::string& error) {
    if (head.size() < 2 || head.size() > 4) {
        error = LineError(fileName, 0,
                          "expected \"count side [mode [format]]\", found " +
                              std::to_string(head.size()) + " fields");
        return false;
    }
    std::vector<int> values;
    if (!ParseInts(head, fileName, 0, values, error)) return false;
    count = values[0];
    // This bound also limits how many piece lines the caller's loop will ask for.
    if (count < 0 || count > MAX_POSITION_PIECES) {
        error = LineError(fileName, 0,
                          "piece count " + std::to_string(count) + " is outside 0.." +
                              std::to_string(MAX_POSITION_PIECES));
        return false;
    }
    if (values[1] != 0 && values[1] != 1) {
        error = LineError(fileName, 0, "side must be 0 or 1, found " + std::to_string(values[1]));
        return false;
    }
    result.side = values[1];
    // Fields left out keep the defaults of PositionFile, mode -1 and format 0, so an absent mode
    // stays distinct from a written 0.
    if (head.size() >= 3) {
        if (values[2] != SCRIPTED_MODE && values[2] != FREE_GAME_MODE) {
            error = LineError(fileName, 0,
                              "unknown mode " + std::to_string(values[2]) + " (the mode is " +
                                  std::to_string(FREE_GAME_MODE) + " for a free game, " +
                                  std::to_string(SCRIPTED_MODE) +
                                  " or left out for a scripted puzzle)");
            return false;
        }
        result.mode = values[2];
    }
    if (head.size() == 4) {
        if (values[3] < 0 || values[3] > 2) {
            error = LineError(fileName, 0,
                              "format must be 0, 1 or 2, found " + std::to_string(values[3]));
            return false;
        }
        result.format = values[3];
    }
    return true;
}

// The twelve reserve counts of `side`, on line `line`.
bool ParseReserve(const std::vector<std::string_view>& fields, std::string_view fileName, int line,
                  int side, PositionFile& result, std::string& error) {
    // Index k holds the count of kind k + 1, because kind 0 has no place in the reserve lines;
    // BuildReserves reads it back as kind - 1.
    if (fields.size() != 12) {
        error = LineError(fileName, line,
                          "expected 12 reserve counts for side " + std::to_string(side) +
                              ", found " + std::to_string(fields.size()) + " fields");
        return false;
    }
    std::vector<int> values;
    if (!ParseInts(fields, fileName, line, values, error)) return false;
    // A reserve keeps at most the listed count: a negative count, like 0, keeps none.
    for (int k = 0; k < 12; ++k)
        result.reserveKeep[side][k] = std::max(0, values[k]);
    return true;
}

// A piece line "type owner x y tier" (line `line`); its square and tier are checked against a
// board by BuildBoard.
bool ParsePieceLine(const std::vector<std::string_view>& fields, std::string_view fileName,
                    int line, PositionFile::PieceLine& piece, std::string& error) {
    // Five fields are required before parsing, so values[0] to values[4] exist below.
    if (fields.size() != 5) {
        error = LineError(
            fileName, line,
            "expected \"type owner x y tier\", found " + std::to_string(fields.size()) + " fields");
        return false;
    }
    std::vector<int> values;
    if (!ParseInts(fields, fileName, line, values, error)) return false;
    // The stored line counts from 1, so BuildBoard can pass it to AuthoredError as it is, without
    // LineError's added 1.
    PositionFile::PieceLine p{line + 1, values[0], values[1], values[2], values[3], values[4]};
    if (p.type < 0 || p.type >= GetPiecesTypes()) {
        error = LineError(fileName, line, "unknown piece type " + std::to_string(p.type));
        return false;
    }
    if (p.owner != 0 && p.owner != 1) {
        error = LineError(fileName, line, "owner must be 0 or 1, found " + std::to_string(p.owner));
        return false;
    }
    // Assigned only once all checks have passed, so a refused line leaves the caller's piece as it
    // was.
    piece = p;
    return true;
}

}  // namespace

std::string FormatPositionFile(const PositionFile& position) {
    // Appended field by field (GCC 12 warns of a false overlap in chains of + on strings).
    std::string text;
    const auto field = [&text](int value, char after) {
        text += std::to_string(value);
        text += after;
    };
    // The format is the fourth field, so a format other than 0 forces a mode before it. For 3
    // pieces and side 1: mode -1 with format 0 gives "3 1", mode 2 with format 0 gives "3 1 2",
    // and mode -1 with format 2 gives "3 1 0 2".
    const bool modeWritten = position.mode >= 0 || position.format != 0;
    field(static_cast<int>(position.pieces.size()), ' ');
    field(position.side, modeWritten ? ' ' : '\n');
    if (modeWritten)
        field(position.mode >= 0 ? position.mode : SCRIPTED_MODE,
              position.format != 0 ? ' ' : '\n');
    if (position.format != 0) field(position.format, '\n');
    // The character after each count is a space, except after the last of a side, where it ends
    // the line.
    for (const auto& keep : position.reserveKeep)
        for (size_t i = 0; i < keep.size(); ++i)
            field(keep[i], i + 1 < keep.size() ? ' ' : '\n');
    for (const PositionFile::PieceLine& p : position.pieces) {
        field(p.type, ' ');
        field(p.owner, ' ');
        field(p.x, ' ');
        field(p.y, ' ');
        field(p.tier, '\n');
    }
    return text;
}

bool ParsePositionFile(std::string_view text, std::string_view fileName, PositionFile& out,
                       std::string& error) {
    // A leading byte-order mark is skipped; the line feed that ends the last line does not start
    // another, empty one (so that a missing piece line is named as missing).
    std::vector<std::string_view> lines = SplitLines(platform::SkipByteOrderMark(text));
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    // An index past the end yields no fields, so a missing header or reserve line is reported as
    // having 0 fields instead of being read out of range.
    auto fieldsOf = [&](size_t index) {
        return index < lines.size() ? SplitFields(lines[index]) : std::vector<std::string_view>{};
    };
    PositionFile result;
    int count = 0;
    if (!ParseHeader(fieldsOf(0), fileName, result, count, error)) return false;
    for (int side = 0; side < 2; ++side)
        if (!ParseReserve(fieldsOf(1 + side), fileName, 1 + side, side, result, error))
            return false;
    for (int i = 0; i < count; ++i) {
        const int line = 3 + i;
        if (static_cast<size_t>(line) >= lines.size()) {
            error =
                LineError(fileName, 0,
                          "the count announces " + std::to_string(count) +
                              " piece lines but the file ends before piece line " +
                              std::to_string(i + 1) + " (line " + std::to_string(line + 1) + ")");
            return false;
        }
        PositionFile::PieceLine piece;
        if (!ParsePieceLine(fieldsOf(line), fileName, line, piece, error)) return false;
        result.pieces.push_back(piece);
    }
    // Everything was gathered in a local result, so the earlier returns leave the caller's
    // position alone.
    out = std::move(result);
    return true;
}

// The checks on each piece run against the board as the lines before it have left it, so the order
// of the lines matters. On a refusal, the pieces placed until then stay on the board and in
// `owned`.
bool BuildBoard(const PositionFile& position, std::string_view fileName, Board& board,
                std::vector<std::unique_ptr<Piece>>& owned, std::string& error) {
    std::array<int, 2> kings{};
    for (const PositionFile::PieceLine& p : position.pieces) {
        // The square is checked before the tower on it is looked up.
        if (!board.ValidatePos(p.x, p.y)) {
            error = AuthoredError(fileName, p.line,
                                  "square (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                      ") is off the " + std::to_string(board.tiles) + "x" +
                                      std::to_string(board.tiles) + " board");
            return false;
        }
        if (p.tier < 0 || p.tier > 2) {
            error = AuthoredError(fileName, p.line,
                                  "tier " + std::to_string(p.tier) + " is outside 0..2");
            return false;
        }
        // The height is also the first free tier, the one place the next piece may take. On a
        // tower of height 1, tier 1 is accepted, tier 0 is refused as taken and tier 2 as leaving
        // a gap. A tower must therefore be listed from the bottom up.
        const int height = board.GetTowerTier(p.x, p.y) + 1;
        if (p.tier != height) {
            error = AuthoredError(fileName, p.line,
                                  "tier " + std::to_string(p.tier) + " at (" + std::to_string(p.x) +
                                      ", " + std::to_string(p.y) + ") but the tower there is " +
                                      std::to_string(height) + " high" +
                                      (p.tier > height ? " (a gap below it)" : " (cell taken)"));
            return false;
        }
        if (const std::string what = ImpossiblePiece(board, p); !what.empty()) {
            error = AuthoredError(fileName, p.line, what);
            return false;
        }
        auto piece = std::make_unique<Piece>();
        piece->type = static_cast<PIECE_TYPE>(p.type);
        piece->owner = p.owner;
        // The id is the index the piece is about to get in `owned`. BuildReserves numbers the same
        // way, so ids stay distinct across both when they share one vector.
        piece->id = static_cast<int>(owned.size());
        board.AddPiece(piece.get(), p.x, p.y, p.tier);
        owned.push_back(std::move(piece));
        // The owner is used as an index; ParsePieceLine lets only 0 and 1 through, and a position
        // made another way must keep to that.
        if (p.type == KING) ++kings[p.owner];
    }
    // Kings can be counted only after the last piece, so this error names the file and side but no
    // line.
    for (int side = 0; side < 2; ++side)
        if (kings[side] != 1) {
            error = std::string(fileName) + ": side " + std::to_string(side) + " has " +
                    std::to_string(kings[side]) + " kings (exactly one is required)";
            return false;
        }
    return true;
}

std::array<UnassignedPieces, 2> BuildReserves(const PieceSet& set, const PositionFile& position,
                                              std::vector<std::unique_ptr<Piece>>& owned) {
    std::array<std::array<int, RESERVE_KINDS>, 2> onBoard{};
    // Types from RESERVE_KINDS up have no slot in the table and are skipped. Kind 0 is counted but
    // not used, as the loop below starts at 1.
    for (const auto& p : position.pieces)
        if (p.type < RESERVE_KINDS) ++onBoard[p.owner][p.type];
    std::array<UnassignedPieces, 2> reserves;
    for (int side = 0; side < 2; ++side)
        for (int kind = 1; kind < RESERVE_KINDS; ++kind) {
            // Two limits apply in turn. With 9 of a kind in the set and 7 on the board, 2 are
            // left; a keep count of 1 makes that 1, while a keep count of 5 leaves it at 2. More
            // on the board than in the set gives 0, not a negative count.
            int count = std::max(0, set[kind] - onBoard[side][kind]);
            count = std::min(count, position.reserveKeep[side][kind - 1]);
            for (int i = 0; i < count; ++i) {
                auto piece = std::make_unique<Piece>();
                piece->type = static_cast<PIECE_TYPE>(kind);
                piece->owner = side;
                piece->id = static_cast<int>(owned.size());
                reserves[side].Add(piece.get());
                owned.push_back(std::move(piece));
            }
        }
    return reserves;
}

// The piece lines are built first, because the header that goes before them needs their number.
std::string FormatPositionFile(const BoardView& view, int side, int format) {
    std::string pieces;
    int count = 0;
    const Board& board = view.table;
    for (int x = 0; x < board.tiles; ++x)
        for (int y = 0; y < board.tiles; ++y)
            for (int z = 0; z < TOWER_TIERS; ++z) {
                const Piece* p = board.table[x][y][z];
                // Towers have no gaps, so the first empty tier ends the tower.
                if (p == nullptr) break;
                pieces += std::to_string(p->type) + " " + std::to_string(p->owner) + " " +
                          std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
                          "\n";
                ++count;
            }
    // The mode is a fixed 2 and the format is written even when it is 0, unlike in the overload
    // that takes a PositionFile.
    std::string text =
        std::to_string(count) + " " + std::to_string(side) + " 2 " + std::to_string(format) + "\n";
    for (int owner = 0; owner < 2; ++owner) {
        // Kinds run from PAWN upwards, the order in which ParseReserve stores them; the space goes
        // before each count but the first, so the line has none at its end.
        for (int kind = PAWN; kind < RESERVE_KINDS; ++kind) {
            if (kind > PAWN) text += ' ';
            text += std::to_string(view.spawnablePieces[owner].PiecesLeft(kind));
        }
        text += "\n";
    }
    return text + pieces;
}

}  // namespace stackmate
