// The position (puzzle-format) reader as `stackmate-cli legal` uses it: parse, build the board
// of each size, then the rules over the accepted position.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_rules.h"
#include "fuzz_support.h"
#include "game/position_file.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/board_view.h"
#include "rules/piece_kind.h"

namespace stackmate {
namespace {

// No file of this name is opened here: the text comes from memory, and the name is passed on so
// that refusal messages can start with it.
constexpr std::string_view FILE_NAME = "fuzz.pzl";

// The static local is filled on the first call, so the patterns are loaded once and shared by the
// later inputs of the process.
const RulePatterns& StandardPatterns() {
    static const RulePatterns rules = [] {
        PatternTable loaded;
        std::string error;
        if (!LoadStandardPatterns(platform::TextResources::DefaultRoot(), loaded, error))
            fuzz::Fail("the standard patterns cannot be read", error);
        return RulePatterns(loaded);
    }();
    return rules;
}

// Compares index by index, so the same pieces in another order count as different. The size test
// comes first because the loop indexes both lists by the length of the first.
bool SamePieces(const PositionFile& a, const PositionFile& b) {
    if (a.pieces.size() != b.pieces.size()) return false;
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        const auto &p = a.pieces[i], &q = b.pieces[i];
        if (p.line != q.line || p.type != q.type || p.owner != q.owner || p.x != q.x ||
            p.y != q.y || p.tier != q.tier)
            return false;
    }
    return true;
}

bool Same(const PositionFile& a, const PositionFile& b) {
    return a.side == b.side && a.mode == b.mode && a.format == b.format &&
           a.reserveKeep == b.reserveKeep && SamePieces(a, b);
}

// A result the reader must leave as it is when it refuses the text.
PositionFile Sentinel() {
    PositionFile sentinel;
    sentinel.side = 1;
    sentinel.mode = 77;
    sentinel.format = 1;
    sentinel.reserveKeep[1][3] = 5;
    // With one piece already in the list, a reader that clears it or appends to it before refusing
    // the text is caught by the size test.
    sentinel.pieces.push_back({9, 3, 1, 2, 3, 0});
    return sentinel;
}

// The accepted position on a board of `tiles`, and the rules over it when it is built.
void PlayOn(const PositionFile& position, int tiles, int formatType) {
    BoardView view(tiles, formatType);
    // The table hands back the same addresses as these pointers, so the pieces must stay alive
    // until the rules have run over the view.
    std::vector<std::unique_ptr<Piece>> owned;
    std::string error;
    // A refusal is a valid outcome here, since a text that parses may still not fit this board.
    // Only the message is checked then, and the rules are not run.
    if (!BuildBoard(position, FILE_NAME, view.table, owned, error)) {
        FUZZ_CHECK(fuzz::IsPrintableMessage(error), error);
        FUZZ_CHECK(error.starts_with(FILE_NAME), error);
        return;
    }
    FUZZ_CHECK(owned.size() == position.pieces.size(), "a built board lost a piece");
    // The pieces are made in file order: piece i stands where line i puts it.
    for (size_t i = 0; i < owned.size(); ++i) {
        const Piece* piece = owned[i].get();
        const PositionFile::PieceLine& line = position.pieces[i];
        const Vec3i at{line.x, line.y, line.tier};
        FUZZ_CHECK(view.table.GetPiece(at.x, at.y, at.z) == piece, "piece not on its cell");
        // Looking one tier down is enough, because each piece gets its own pass: for a piece on
        // tier 2 this checks tier 1, and the piece found there is itself checked against tier 0.
        if (at.z > 0) {
            const Piece* below = view.table.GetPiece(at.x, at.y, at.z - 1);
            FUZZ_CHECK(below != nullptr && below->type != KING, "a piece above a gap or a king");
            FUZZ_CHECK(piece->type != FORTRESS, "a fortress above tier 0");
        }
        if (tiles != 8) FUZZ_CHECK(piece->type != PROMOTED_PAWN, "a promoted pawn on 9x9");
    }
    fuzz::CheckRulesOver(view, StandardPatterns());
}

}  // namespace
}  // namespace stackmate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    const std::string_view text = fuzz::Text(data, size);
    const PositionFile sentinel = Sentinel();
    PositionFile position = sentinel;
    std::string error;
    if (!ParsePositionFile(text, FILE_NAME, position, error)) {
        FUZZ_CHECK(Same(position, sentinel), "a refused position changed the result");
        FUZZ_CHECK(fuzz::IsPrintableMessage(error), error);
        FUZZ_CHECK(error.starts_with(std::string(FILE_NAME) + ":"), error);
        return 0;
    }
    FUZZ_CHECK(position.side == 0 || position.side == 1, "side out of range");
    for (const auto& p : position.pieces) {
        FUZZ_CHECK(p.type >= 0 && p.type < GetPiecesTypes(), "piece type out of range");
        FUZZ_CHECK(p.owner == 0 || p.owner == 1, "owner out of range");
        FUZZ_CHECK(p.line >= 1, "piece line numbers count from 1");
    }
    // Each call builds its own view and pieces from the same parsed position, so the result on one
    // board does not affect the other. A position with a promoted pawn must be refused on the
    // first but may be built on the second.
    PlayOn(position, 9, 0);
    PlayOn(position, 8, 1);
    return 0;
}
