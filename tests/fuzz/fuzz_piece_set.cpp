// The piece-set reader.
#include <string>

#include "fuzz_support.h"
#include "rules/piece_kind.h"
#include "rules/piece_set.h"

// Parses into a copy of a marked set, so a refusal is checked by comparing the two, and an
// acceptance by its king, count and total limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    constexpr std::string_view FILE_NAME = "fuzz.txt";
    PieceSet sentinel{};
    // Seven kings can't be an accepted count, which is one, so this mark can't be mistaken for a
    // set that was read.
    sentinel[KING] = 7;
    PieceSet set = sentinel;
    std::string error;
    if (!ParsePieceSet(fuzz::Text(data, size), FILE_NAME, set, error)) {
        FUZZ_CHECK(set == sentinel, "a refused set changed the result");
        FUZZ_CHECK(fuzz::IsPrintableMessage(error), error);
        FUZZ_CHECK(error.starts_with(std::string(FILE_NAME) + ":"), error);
        return 0;
    }
    FUZZ_CHECK(set[KING] == 1, "a set without exactly one king");
    for (const int count : set)
        FUZZ_CHECK(count >= 0 && count <= PIECE_SET_COUNT_LIMIT, "a count out of range");
    FUZZ_CHECK(PieceSetTotal(set) >= PIECE_SET_MIN_TOTAL, "a set too small to place");
    return 0;
}
