// The turn reader of the engine protocol (`position FILE moves TURN ...`) and of the hint: a
// refused text leaves the move as it was; an accepted turn is on the board and reads back the
// same from the text the engine writes for it.
#include <string>

#include "ai/master/search_text.h"
#include "fuzz_support.h"
#include "rules/piece_kind.h"

namespace {

bool SameTurn(const stackmate::master::Move& a, const stackmate::master::Move& b) {
    return a == b && a.landingTier == b.landingTier;
}

bool OnBoard(int x, int y, int tier) {
    return x >= 0 && x <= 8 && y >= 0 && y <= 8 && tier >= 0 && tier <= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    master::Move sentinel;
    sentinel.fromX = 3;
    sentinel.toY = 5;
    sentinel.landingTier = 1;
    master::Move move = sentinel;
    if (!master::ParseTurn(fuzz::Text(data, size), move)) {
        FUZZ_CHECK(SameTurn(move, sentinel), "a refused turn changed the move");
        return 0;
    }
    FUZZ_CHECK(OnBoard(move.toX, move.toY, move.landingTier), "a target off the board");
    if (move.IsDrop())
        FUZZ_CHECK(move.dropKind > KING && move.dropKind < PROMOTED_PAWN, "a drop of no kind");
    else
        FUZZ_CHECK(OnBoard(move.fromX, move.fromY, move.fromTier), "a start off the board");
    const std::string text = master::FormatTurn(move);
    master::Move again = sentinel;
    FUZZ_CHECK(master::ParseTurn(text, again), text);
    FUZZ_CHECK(SameTurn(again, move), text);
    return 0;
}
