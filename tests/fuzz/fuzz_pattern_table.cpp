// The pattern-table reader, and the rules over an accepted table: every kind stands on the
// board on each tier and the board copy derives every reach and move from the table.
#include <memory>
#include <string>
#include <vector>

#include "fuzz_rules.h"
#include "fuzz_support.h"
#include "rules/board_view.h"
#include "rules/pattern_file.h"
#include "rules/piece_kind.h"

namespace stackmate {
namespace {

constexpr std::string_view FILE_NAME = "fuzz.txt";

bool Same(const PatternTable& a, const PatternTable& b) {
    for (int kind = 0; kind < GetPiecesTypes(); ++kind)
        for (int tier = 0; tier < 3; ++tier) {
            const Moves &m = a[kind].moves[tier], &n = b[kind].moves[tier];
            if (m.additive != n.additive || m.pos != n.pos) return false;
        }
    return true;
}

PatternTable Sentinel() {
    PatternTable table{};
    table[KNIGHT].moves[1].additive = true;
    table[KNIGHT].moves[1].pos.push_back({1, 2, 0});
    return table;
}

// Both kings, and every other kind on tier 0, 1 and 2 of its own tower (a fortress and a pawn
// below it), the owners alternating, in rows 1 to 5.
void PlayTable(const PatternTable& table) {
    BoardView view(MAX_TILES, 0);
    std::vector<std::unique_ptr<Piece>> owned;
    auto put = [&](int type, int owner, int x, int y, int tier) {
        auto piece = std::make_unique<Piece>();
        piece->type = static_cast<PIECE_TYPE>(type);
        piece->owner = owner;
        piece->id = static_cast<int>(owned.size());
        view.table.AddPiece(piece.get(), x, y, tier);
        owned.push_back(std::move(piece));
    };
    put(KING, 0, 0, 4, 0);
    put(KING, 1, 8, 4, 0);
    constexpr int BELOW[] = {FORTRESS, PAWN};
    for (int kind = PAWN; kind < GetPiecesTypes(); ++kind)
        for (int tier = 0; tier < 3; ++tier) {
            if (kind == FORTRESS && tier > 0) continue;  // a fortress stands on the ground
            const int square = (kind - 1) * 3 + tier, x = 1 + square / 9, y = square % 9;
            const int owner = (kind + tier) % 2;
            for (int t = 0; t < tier; ++t)
                put(BELOW[t], owner, x, y, t);
            put(kind, owner, x, y, tier);
        }
    const RulePatterns rules(table);
    fuzz::CheckRulesOver(view, rules);
}

}  // namespace
}  // namespace stackmate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    const PatternTable sentinel = Sentinel();
    PatternTable table = sentinel;
    std::string error;
    if (!ParsePatternTable(fuzz::Text(data, size), FILE_NAME, table, error)) {
        FUZZ_CHECK(Same(table, sentinel), "a refused table changed the result");
        FUZZ_CHECK(fuzz::IsPrintableMessage(error), error);
        FUZZ_CHECK(error.starts_with(std::string(FILE_NAME) + ":"), error);
        return 0;
    }
    for (int kind = 0; kind < GetPiecesTypes(); ++kind)
        for (int tier = 0; tier < 3; ++tier)
            for (const Vec3i step : table[kind].moves[tier].pos) {
                FUZZ_CHECK(std::abs(step.x) <= PATTERN_VALUE_LIMIT &&
                               std::abs(step.y) <= PATTERN_VALUE_LIMIT &&
                               std::abs(step.z) <= PATTERN_VALUE_LIMIT,
                           "a step value beyond the limit");
                FUZZ_CHECK(step.z < 0 || step.x != 0 || step.y != 0, "a step that stays put");
            }
    PlayTable(table);
    return 0;
}
