// The replay reader as the game and `stackmate-cli replay` read a ".rpl" file: a refused text
// leaves the result as it was with a printable "FILE:LINE: ..." message; an accepted one is
// sound and reads back the same from the text the game writes for it.
#include <string>

#include "fuzz_support.h"
#include "game/replay_file.h"
#include "rules/piece_kind.h"

namespace stackmate {
namespace {

constexpr std::string_view FILE_NAME = "fuzz.rpl";

// The entries' line numbers are left out, as they tell where an entry stood in the text, and a
// rewritten text may put it elsewhere.
bool SameEntries(const std::vector<ReplayFormationEntry>& a,
                 const std::vector<ReplayFormationEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].x != b[i].x || a[i].y != b[i].y ||
            a[i].tier != b[i].tier)
            return false;
    return true;
}

// Order counts as well as content: move i of one list must equal move i of the other, its time
// included.
bool SameMoves(const std::vector<ReplayMove>& a, const std::vector<ReplayMove>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].from != b[i].from || a[i].to != b[i].to ||
            a[i].time != b[i].time)
            return false;
    return true;
}

// The game's contents (not where the reader found them, nor how many header fields it had).
bool Same(const ReplayFile& a, const ReplayFile& b) {
    return a.gameType == b.gameType && a.formationType == b.formationType &&
           a.gameTimer == b.gameTimer && a.playerTimer == b.playerTimer && a.player == b.player &&
           a.tiles == b.tiles && a.difficulty == b.difficulty && a.formatType == b.formatType &&
           a.viewType == b.viewType && a.names == b.names &&
           SameEntries(a.formation[0], b.formation[0]) &&
           SameEntries(a.formation[1], b.formation[1]) && SameMoves(a.moves, b.moves);
}

ReplayFile Sentinel() {
    ReplayFile sentinel;
    sentinel.headerFields = 7;
    sentinel.gameType = 3;
    sentinel.tiles = 8;
    sentinel.names = {"left", "right"};
    // Formation, moves and move lines each start with one item, so clearing or appending to any of
    // them before a refusal shows up as a difference.
    sentinel.formation[1].push_back({4, 1, 2, 0, 9});
    sentinel.moves.push_back({-1, {1, 1}, {2, 2}, 30});
    sentinel.moveLines.push_back(60);
    return sentinel;
}

}  // namespace
}  // namespace stackmate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    const ReplayFile sentinel = Sentinel();
    ReplayFile replay = sentinel;
    std::string error;
    if (!ParseReplayFile(fuzz::Text(data, size), FILE_NAME, replay, error)) {
        // Same leaves the move lines out, so they are compared separately here: a refusal must not
        // touch them either.
        FUZZ_CHECK(Same(replay, sentinel) && replay.moveLines == sentinel.moveLines,
                   "a refused replay changed the result");
        FUZZ_CHECK(fuzz::IsPrintableMessage(error), error);
        FUZZ_CHECK(error.starts_with(std::string(FILE_NAME) + ":"), error);
        return 0;
    }
    FUZZ_CHECK(replay.player == 0 || replay.player == 1, "side out of range");
    FUZZ_CHECK(replay.tiles == 8 || replay.tiles == 9, "tiles out of range");
    FUZZ_CHECK(replay.formatType >= 0 && replay.formatType <= 2, "format out of range");
    // The two lists run in parallel, one line number for each move, so a different length would
    // break the pairing.
    FUZZ_CHECK(replay.moveLines.size() == replay.moves.size(), "a move without its line");
    for (int side = 0; side < 2; ++side) {
        FUZZ_CHECK(replay.formation[side].size() <= ReplayFile::FORMATION_PAIRS,
                   "a formation longer than the file's pairs");
        for (const ReplayFormationEntry& e : replay.formation[side])
            FUZZ_CHECK(e.type >= KING && e.type <= GENERAL && e.line >= 1,
                       "a formation entry of no kind or line");
    }
    // A formation may hold the king, so its kinds start at KING. A drop starts one kind later, at
    // PAWN, which rules the king out. The type of a move that is not a drop is left unchecked.
    for (const ReplayMove& m : replay.moves)
        FUZZ_CHECK(!m.IsDrop() || (m.type >= PAWN && m.type <= GENERAL), "a drop of no kind");
    const std::string text = FormatReplayFile(replay);
    // Starting from the marked replay instead of an empty one exposes a field that the second
    // reading leaves alone. For a replay on 9 tiles, a size that was not read back would still be
    // the mark's 8, and Same would fail.
    ReplayFile again = sentinel;
    FUZZ_CHECK(ParseReplayFile(text, FILE_NAME, again, error), error);
    FUZZ_CHECK(Same(again, replay), text);
    return 0;
}
