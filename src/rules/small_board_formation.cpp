/*
 * Checks a formation text by playing it out: a first pass turns each record into integers and
 * rejects malformed lines and unknown kinds, a second puts the records down for side 0 and then
 * side 1 on one shared board. Occupancy therefore carries over from one side to the other, while
 * the count of pieces used starts afresh for each. The first problem found ends the check with its
 * message in error; the file variant only reads the text and passes it on.
 */
#include "rules/small_board_formation.h"

#include <array>
#include <vector>

#include "rules/authored_data.h"
#include "rules/piece_kind.h"
#include "rules/piece_type.h"

namespace stackmate {

namespace {

constexpr int TILES = 8;
constexpr int TIERS = 3;
constexpr int FIELDS = 4;
// The bound of a formation file: a few hundred bytes for 26 lines.
constexpr size_t FORMATION_FILE_LIMIT = 64 * 1024;

struct Record {
    int type, x, y, tier, line;
};

}  // namespace

bool CheckSmallBoardFormation(std::string_view text, std::string_view fileName, const PieceSet& set,
                              std::string& error) {
    std::vector<Record> records;
    std::vector<int> values;
    const bool read = ForEachAuthoredRecord(
        text, fileName,
        [&](const AuthoredRecord& r) {
            if (r.fields.size() != FIELDS) {
                error = AuthoredError(fileName, r.line, "a formation line holds \"type x y tier\"");
                return false;
            }
            if (!ParseAuthoredInts(r.fields, fileName, r.line, "not an integer", values, error))
                return false;
            // The second pass indexes used and set by kind, so nothing outside 0..12 may get past
            // this point.
            if (values[0] < KING || values[0] > GENERAL) {
                error = AuthoredError(fileName, r.line,
                                      "the kind must be 0..12, found " + std::to_string(values[0]));
                return false;
            }
            records.push_back({values[0], values[1], values[2], values[3], r.line});
            return true;
        },
        error);
    if (!read) return false;

    // Both sides put the lines down one after another on one board, as the game does.
    struct Cell {
        int type = -1;  // -1 empty
    };
    std::array<std::array<std::array<Cell, TIERS>, TILES>, TILES> board{};
    for (int side = 0; side < 2; ++side) {
        std::array<int, RESERVE_KINDS> used{};
        for (const Record& r : records) {
            auto refuse = [&](const std::string& what) {
                error =
                    AuthoredError(fileName, r.line, "side " + std::to_string(side) + ": " + what);
                return false;
            };
            if (r.x < 0 || r.x >= TILES || r.y < 0 || r.y >= TILES || r.tier < 0 || r.tier >= TIERS)
                return refuse("the square is off the 8 by 8 board");
            // Rows from the other half are mirrored as 7 - x: row 6 becomes 1 for side 0 and stays
            // 6 for side 1, while row 1 stays 1 for side 0 and becomes 6 for side 1.
            const int x = (side == 0 && r.x > 3) || (side == 1 && r.x <= 2) ? TILES - 1 - r.x : r.x;
            auto& tower = board[x][r.y];
            if (tower[r.tier].type >= 0) return refuse("the square is taken");
            if (r.tier > 0 && (r.type == KING || r.type == FORTRESS))
                return refuse("the king and the fortress stand on the ground");
            // Only records already put down count, so a tower has to be listed from the bottom up.
            if (r.tier > 0 && (tower[r.tier - 1].type < 0 || tower[r.tier - 1].type == KING))
                return refuse("the piece has no tower to stand on");
            if (++used[r.type] > set[r.type])
                return refuse("the set has no more " + std::string(PieceTypeName(r.type)));
            tower[r.tier].type = r.type;
        }
        if (used[KING] != 1) {
            error = AuthoredError(fileName, 0, "the formation must hold one king");
            return false;
        }
    }
    return true;
}

bool CheckSmallBoardFormationFile(const std::filesystem::path& dataRoot, const PieceSet& set,
                                  std::string& error) {
    const std::filesystem::path file = dataRoot / SMALL_BOARD_FORMATION_FILE;
    std::string text;
    if (!ReadAuthoredFile(file, text, error, FORMATION_FILE_LIMIT)) return false;
    return CheckSmallBoardFormation(text, file.string(), set, error);
}

}  // namespace stackmate
