// The puzzle script reader: what it refuses, named by the line an editor shows, and the lines
// its entries come from.
#include <gtest/gtest.h>

#include <string>

#include "game/puzzle_file.h"

namespace stackmate {
namespace {

// Two kings (lines 4 and 5); the script starts on line 6.
constexpr std::string_view POSITION =
    "2 0\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0\n0 1 8 8 0\n";

TEST(PuzzleFile, RefusedScriptsNameTheirLineFromOne) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"2\n1 0 0 1 1\n", "p.pzl:6: the case of 2 moves needs 3 entry lines; the file ends first"},
        {"0 0\n", "p.pzl:6: a tip needs \"0 moveid picture message\", found 2 fields"},
        {"\n1\n0 13 4 4\n", "p.pzl:8: a placed piece type must be 0..12, found 13"},
        {"1\n1 0 0 x 1\n", "p.pzl:7: not an integer: 'x'"},
        {"0\n", "p.pzl:6: a case needs at least 1 move, found 0"},
        // A count near the int limit must not wrap around to a case that fits.
        {"2147483647\n1 0 0 1 1\n",
         "p.pzl:6: the case of 2147483647 moves needs 4294967293 entry lines; the file ends first"},
    };
    for (const Case& c : cases) {
        PuzzleFile file;
        file.tips.push_back({1, 2, 3});
        std::string error;
        EXPECT_FALSE(ParsePuzzleFile(std::string(POSITION) + c.script, "p.pzl", file, error))
            << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        EXPECT_EQ(file.tips.size(), 1u) << "a refused script changed the result: " << c.script;
    }
}

TEST(PuzzleFile, EntriesKeepTheirLinesFromOne) {
    PuzzleFile file;
    std::string error;
    ASSERT_TRUE(ParsePuzzleFile(std::string(POSITION) + "0 1 -1 7\n2\n1 0 0 1 1\n9\n3 4 2 2\n",
                                "p.pzl", file, error))
        << error;
    ASSERT_EQ(file.tips.size(), 1u);
    ASSERT_EQ(file.cases.size(), 1u);
    // The line of first field 9 holds no entry but counts.
    ASSERT_EQ(file.cases[0].size(), 2u);
    EXPECT_EQ(file.cases[0][0].line, 8);
    EXPECT_EQ(file.cases[0][1].line, 10);
    EXPECT_TRUE(file.cases[0][1].automatic);
    EXPECT_EQ(file.cases[0][1].type, 4);
}

}  // namespace
}  // namespace stackmate
