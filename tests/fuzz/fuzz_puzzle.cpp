// The puzzle script reader as a puzzle and the tutorial are read (`stackmate-cli puzzle` too):
// a refused text leaves the result as it was with a printable "FILE:LINE: ..." message naming
// a line of the text; an accepted one holds only entries the script can play, on lines of the
// text in order, and fills the script that the game steps through.
#include <algorithm>
#include <charconv>
#include <string>

#include "fuzz_support.h"
#include "game/puzzle.h"
#include "game/puzzle_file.h"
#include "game/text_lines.h"
#include "rules/piece_kind.h"

namespace stackmate {
namespace {

constexpr std::string_view FILE_NAME = "fuzz.pzl";

PuzzleFile Sentinel() {
    PuzzleFile sentinel;
    sentinel.position.side = 1;
    sentinel.position.mode = 5;
    sentinel.tips.push_back({1, 2, 3});
    sentinel.cases.push_back({PuzzleEntry{4, {1, 2}, {-1, -1}, true, 7}});
    return sentinel;
}

bool SameAsSentinel(const PuzzleFile& file) {
    const PuzzleFile s = Sentinel();
    return file.position.side == s.position.side && file.position.mode == s.position.mode &&
           file.position.pieces.empty() && file.tips.size() == 1 && file.tips[0].moveid == 1 &&
           file.tips[0].picture == 2 && file.tips[0].text == 3 && file.cases.size() == 1 &&
           file.cases[0].size() == 1 && file.cases[0][0].type == 4 && file.cases[0][0].line == 7;
}

// The line number of a "FILE:LINE: what" message, 0 when the message names no line.
int LineOf(const std::string& error) {
    const size_t start = FILE_NAME.size() + 1;
    const size_t end = error.find(':', start);
    int line = 0;
    if (end == std::string::npos ||
        std::from_chars(error.data() + start, error.data() + end, line).ptr != error.data() + end)
        return 0;
    return line;
}

// The script steps through the first case as the game does, entry after entry, for both sides.
void StepThrough(const PuzzleFile& file) {
    Puzzle script;
    script.humanPlayer = file.position.side;
    script.Fill(file, "fuzz");
    FUZZ_CHECK(script.moves.size() == file.cases.size(), "a case lost by the script");
    if (script.moves.empty()) return;
    const int entries = static_cast<int>(script.moves.front().size());
    for (script.progress = 0; script.progress <= entries / 2 + 1; ++script.progress)
        for (int player = 0; player < 2; ++player) {
            const int index = script.EntryIndex(player);
            const Puzzle::Moves* next = script.NextEntry(player);
            FUZZ_CHECK((next != nullptr) == (index >= 0 && index < entries),
                       "an entry outside the case");
        }
}

}  // namespace
}  // namespace stackmate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    const std::string_view text = fuzz::Text(data, size);
    PuzzleFile puzzle = Sentinel();
    std::string error;
    if (!ParsePuzzleFile(text, FILE_NAME, puzzle, error)) {
        FUZZ_CHECK(SameAsSentinel(puzzle), "a refused puzzle changed the result");
        FUZZ_CHECK(fuzz::IsPrintableMessage(error), error);
        FUZZ_CHECK(error.starts_with(std::string(FILE_NAME) + ":"), error);
        const int line = LineOf(error);
        // A line of the text, or the one after its end that is missing.
        FUZZ_CHECK(line >= 0 && static_cast<size_t>(line) <= SplitLines(text).size() + 1, error);
        return 0;
    }
    const int lines = static_cast<int>(SplitLines(text).size());
    int last = static_cast<int>(puzzle.position.pieces.size()) + 3;  // the header and reserves
    for (const auto& entries : puzzle.cases)
        for (const PuzzleEntry& e : entries) {
            FUZZ_CHECK(e.line > last && e.line <= lines, "an entry off its line or out of order");
            last = e.line;
            FUZZ_CHECK(!e.IsDrop() || e.type <= GENERAL, "a placed piece of no kind");
            FUZZ_CHECK(!e.IsDrop() || (e.to == Vec2i{-1, -1}), "a drop with a target");
        }
    StepThrough(puzzle);
    return 0;
}
