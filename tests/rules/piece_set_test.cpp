#include "rules/piece_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"

namespace stackmate {
namespace {

// A valid set of 36 pieces, one line per kind after a comment line (kind k is on line k + 2).
std::vector<std::string> SetLines() {
    const PieceSet counts = {1, 10, 2, 2, 1, 2, 2, 2, 2, 2, 5, 4, 1};
    std::vector<std::string> lines = {"# test set"};
    for (int kind = 0; kind < 13; ++kind)
        lines.push_back(std::string(PieceTypeName(kind)) + " " + std::to_string(counts[kind]));
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

TEST(PieceSet, ReadsOneCountPerKind) {
    PieceSet set{};
    std::string error;
    ASSERT_TRUE(ParsePieceSet(Join(SetLines()), "s.txt", set, error)) << error;
    EXPECT_EQ(set, (PieceSet{1, 10, 2, 2, 1, 2, 2, 2, 2, 2, 5, 4, 1}));
    EXPECT_EQ(PieceSetTotal(set), 36);
}

TEST(PieceSet, AcceptsALeadingByteOrderMarkAndEscapesWhatDoesNotPrint) {
    PieceSet set{};
    std::string error;
    EXPECT_TRUE(ParsePieceSet("\xEF\xBB\xBF" + Join(SetLines()), "s.txt", set, error)) << error;
    std::vector<std::string> lines = SetLines();
    lines[2] = "PAWN \t1\r0";
    EXPECT_FALSE(ParsePieceSet(Join(lines), "s.txt", set, error));
    EXPECT_EQ(error, "s.txt:3: count '1\\x0d0' is not an integer");
}

TEST(PieceSet, RefusesMalformedSetsNamingLineAndFault) {
    struct Case {
        std::vector<std::pair<size_t, std::string>> edits;  // lines replaced (0-based index)
        std::string error;
    };
    const std::vector<Case> cases = {
        {{{2, "PAWNS 10"}}, "s.txt:3: unknown kind 'PAWNS'"},
        {{{2, "PAWN 10 2"}}, "s.txt:3: expected KIND COUNT, found 3 field(s)"},
        {{{2, "PAWN"}}, "s.txt:3: expected KIND COUNT, found 1 field(s)"},
        {{{2, "PAWN ten"}}, "s.txt:3: count 'ten' is not an integer"},
        {{{2, "PAWN -1"}}, "s.txt:3: count -1 is negative"},
        {{{2, "PAWN 244"}}, "s.txt:3: count 244 is above 243"},
        {{{2, "PROMOTED_PAWN 1"}},
         "s.txt:3: PROMOTED_PAWN enters the board only by promotion and is never in the set"},
        {{{1, "KING 2"}}, "s.txt:2: the set must hold exactly one KING, not 2"},
        {{{1, "KING 0"}}, "s.txt:2: the set must hold exactly one KING, not 0"},
        {{{3, "PAWN 1"}}, "s.txt:4: PAWN is listed twice (first on line 3)"},
        {{{13, "# no general"}}, "s.txt: no line for GENERAL"},
        {{{2, "PAWN 10 " + std::string(AUTHORED_LINE_LIMIT, ' ')}},
         "s.txt:3: the line is longer than " + std::to_string(AUTHORED_LINE_LIMIT) + " bytes"},
        {{{2, "PAWN 0"}}, ""},  // 26 pieces are enough
        {{{2, "PAWN 0"}, {3, "FORTRESS 1"}},
         "s.txt: the set holds 25 pieces; a side places 26 before the free moves"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = SetLines();
        for (const auto& [index, text] : c.edits) {
            ASSERT_LT(index, lines.size());
            lines[index] = text;
        }
        PieceSet set{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        std::string error;
        SCOPED_TRACE(c.edits.front().second);
        const bool parsed = ParsePieceSet(Join(lines), "s.txt", set, error);
        EXPECT_EQ(parsed, c.error.empty()) << error;
        if (parsed) continue;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(set, (PieceSet{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    }
}

TEST(PieceSet, AuthoredSetCoversPlacementAndGeneratedFormations) {
    PieceSet set{};
    std::string error;
    ASSERT_TRUE(LoadPieceSetFile(platform::TextResources::DefaultRoot(), set, error)) << error;
    EXPECT_EQ(set[KING], 1);
    EXPECT_GT(PieceSetTotal(set), 26);  // drops remain after the placement phase
    // The computer's stacking plan: eight pawns under eight major or lieutenant generals.
    EXPECT_GE(set[PAWN], 8);
    EXPECT_GE(set[MAJOR_GENERAL] + set[LIEUTENANT_GENERAL], 8);
    // The formation generator: two fortress towers, each a pawn under an archer (with the six
    // plain pawn towers, eight pawns), a general for the king's tower and the back row, a captain.
    EXPECT_GE(set[FORTRESS], 2);
    EXPECT_GE(set[ARCHER], 2);
    EXPECT_GE(set[GENERAL], 1);
    EXPECT_GE(set[CAPTAIN], 1);
}

}  // namespace
}  // namespace stackmate
