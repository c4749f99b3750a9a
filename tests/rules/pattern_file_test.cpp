#include "rules/pattern_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

// A table with one empty line per kind and tier, after a comment and a blank line (so that the
// kind k, tier t line is line 3 + 3k + t).
std::vector<std::string> EmptyTableLines() {
    std::vector<std::string> lines = {"# test table", ""};
    for (int kind = 0; kind < 14; ++kind)
        for (int tier = 0; tier < 3; ++tier)
            lines.push_back(std::string(PieceTypeName(kind)) + " " + std::to_string(tier) + " 0");
    return lines;
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A table that no parse produces, to see that a refused parse leaves its output alone.
PatternTable Sentinel() {
    PatternTable table{};
    table[KING].moves[1] = {true, {{7, 7, 7}}};
    return table;
}

void ExpectUntouched(const PatternTable& table) {
    const PatternTable sentinel = Sentinel();
    for (int kind = 0; kind < 14; ++kind)
        for (int tier = 0; tier < 3; ++tier) {
            EXPECT_EQ(table[kind].moves[tier].additive, sentinel[kind].moves[tier].additive);
            EXPECT_EQ(table[kind].moves[tier].pos, sentinel[kind].moves[tier].pos);
        }
}

TEST(PatternFile, ReadsStepsFlagsAndLineEndings) {
    std::vector<std::string> lines = EmptyTableLines();
    lines[2] = "KING 0 1 1,0,0\t-1,1,0   +2,-1,-1 # trailing comment\r";  // KING tier 0
    lines[3] = "  KING 1 1\r";
    lines[3 * GENERAL + 4] = "GENERAL 2 0 2,1,0 2,-1,0";
    PatternTable table = Sentinel();
    std::string error;
    ASSERT_TRUE(ParsePatternTable(Join(lines), "t.txt", table, error)) << error;
    EXPECT_TRUE(table[KING].moves[0].additive);
    EXPECT_EQ(table[KING].moves[0].pos, (std::vector<Vec3i>{{1, 0, 0}, {-1, 1, 0}, {2, -1, -1}}));
    EXPECT_TRUE(table[KING].moves[1].additive);
    EXPECT_TRUE(table[KING].moves[1].pos.empty());
    EXPECT_FALSE(table[KING].moves[2].additive);
    EXPECT_FALSE(table[GENERAL].moves[2].additive);
    EXPECT_EQ(table[GENERAL].moves[2].pos, (std::vector<Vec3i>{{2, 1, 0}, {2, -1, 0}}));
    EXPECT_TRUE(table[PAWN].moves[0].pos.empty());
}

TEST(PatternFile, RefusesMalformedTablesNamingLineAndFault) {
    struct Case {
        size_t index;  // the line replaced (0-based), its line number is index + 1
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {2, "QUEEN 0 0 1,0,0", "t.txt:3: unknown kind 'QUEEN'"},
        {2, "king 0 0", "t.txt:3: unknown kind 'king'"},
        // What does not print is shown escaped, a byte-order mark inside the file included.
        {2, std::string("QU\0EEN\x7f 0 0", 11), "t.txt:3: unknown kind 'QU\\x00EEN\\x7f'"},
        {2, "\xEF\xBB\xBFKING 0 0", "t.txt:3: unknown kind '\\xef\\xbb\\xbfKING'"},
        {2, "K\xC3NG 0 0", "t.txt:3: unknown kind 'K\\xc3NG'"},
        {2, "K\xC3\xA9NG 0 0", "t.txt:3: unknown kind 'K\xC3\xA9NG'"},
        {2, "KING 0", "t.txt:3: expected KIND TIER ADDITIVE STEP..., found 2 field(s)"},
        {3, "KING 3 0", "t.txt:4: tier 3 is outside 0..2"},
        {3, "KING -1 0", "t.txt:4: tier -1 is outside 0..2"},
        {3, "KING one 0", "t.txt:4: tier 'one' is not an integer"},
        {4, "KING 2 2", "t.txt:5: ADDITIVE 2 is not 0 or 1"},
        {4, "KING 2 1.0", "t.txt:5: ADDITIVE '1.0' is not an integer"},
        {4, "KING 2 0", ""},  // control: the unchanged line parses
        {5, "PAWN 0 0 1,0", "t.txt:6: malformed step '1,0' (a step is sx,sy,r)"},
        {5, "PAWN 0 0 1,0,0,", "t.txt:6: malformed step '1,0,0,' (a step is sx,sy,r)"},
        {5, "PAWN 0 0 1,x,0", "t.txt:6: malformed step '1,x,0': 'x' is not an integer"},
        {5, "PAWN 0 0 1,,0", "t.txt:6: malformed step '1,,0': '' is not an integer"},
        {5, "PAWN 0 0 1,0,0 x", "t.txt:6: stray field 'x' (a step is sx,sy,r)"},
        {5, "PAWN 0 0 1,0,0 7", "t.txt:6: stray field '7' (a step is sx,sy,r)"},
        {5, "PAWN 0 0 0,0,0", "t.txt:6: step '0,0,0' does not move the piece"},
        {5, "PAWN 0 0 1,0,1001", "t.txt:6: step '1,0,1001' has a value outside -1000..1000"},
        {5, "PAWN 0 0 -2147483648,0,0",
         "t.txt:6: step '-2147483648,0,0' has a value outside -1000..1000"},
        {6, "PAWN 0 0", "t.txt:7: PAWN tier 0 is listed twice (first on line 6)"},
        {5, "PAWN 0 0 " + Repeated("1,0,0 ", 700),
         "t.txt:6: the line is longer than " + std::to_string(AUTHORED_LINE_LIMIT) + " bytes"},
        {5, "# " + std::string(AUTHORED_LINE_LIMIT, '#'),
         "t.txt:6: the line is longer than " + std::to_string(AUTHORED_LINE_LIMIT) + " bytes"},
        {43, "# PROMOTED_PAWN 2 0", "t.txt: no line for PROMOTED_PAWN tier 2"},
        {17, "", "t.txt: no line for CANNON tier 0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = EmptyTableLines();
        ASSERT_LT(c.index, lines.size());
        lines[c.index] = c.text;
        PatternTable table = Sentinel();
        std::string error;
        const bool parsed = ParsePatternTable(Join(lines), "t.txt", table, error);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed, c.error.empty());
        if (parsed) continue;
        EXPECT_EQ(error, c.error);
        ExpectUntouched(table);
    }
}

TEST(PatternFile, AcceptsALeadingByteOrderMark) {
    PatternTable table{};
    std::string error;
    EXPECT_TRUE(ParsePatternTable("\xEF\xBB\xBF" + Join(EmptyTableLines()), "t.txt", table, error))
        << error;
}

TEST(PatternFile, RefusesAnUnreadableFile) {
    const std::filesystem::path missing = std::filesystem::path(STACKMATE_BINARY_DIR) / "none.txt";
    PatternTable table = Sentinel();
    std::string error;
    EXPECT_FALSE(LoadPatternTable(missing, table, error));
    EXPECT_EQ(error, missing.string() + ": cannot be read");
    ExpectUntouched(table);
    EXPECT_FALSE(LoadPatternTable(STACKMATE_BINARY_DIR, table, error));  // a folder
    ExpectUntouched(table);
}

// A table file is bounded before it is read: up to the limit it is read, one byte more and it
// is refused by its size, with nothing of it taken in.
TEST(PatternFile, RefusesAFileLargerThanTheLimitBeforeReadingIt) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "big.txt";
    const std::string table = Join(EmptyTableLines());
    // Comment lines of up to 80 bytes fill the file to the limit exactly.
    std::string padding;
    for (size_t left = AUTHORED_FILE_LIMIT - table.size(); left > 0;) {
        const size_t line = std::min<size_t>(left, 81);
        padding += std::string(line - 1, '#') + "\n";
        left -= line;
    }
    for (const size_t extra : {0, 1}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << table << padding << std::string(extra, '#');
        ASSERT_EQ(std::filesystem::file_size(file), AUTHORED_FILE_LIMIT + extra);
        PatternTable out = Sentinel();
        std::string error;
        EXPECT_EQ(LoadPatternTable(file, out, error), extra == 0) << error;
        if (extra == 0) continue;
        EXPECT_EQ(error, file.string() + ": the file is larger than " +
                             std::to_string(AUTHORED_FILE_LIMIT) + " bytes (" +
                             std::to_string(AUTHORED_FILE_LIMIT + 1) + ")");
        ExpectUntouched(out);
    }
}

// What a piece of player 0 on `tier` reaches on an empty board, as offsets from its square, in
// the order of the pattern set (tier, then the tiers below while additive), rays to `limit`.
std::vector<Vec2i> Reach(const PatternTable& table, int kind, int tier, int limit = 8) {
    std::vector<Vec2i> squares;
    for (int t = tier; t >= 0; --t) {
        for (const Vec3i& s : table[kind].moves[t].pos) {
            if (s.z < 0) continue;
            for (int k = 1; k <= std::min(s.z + 1, limit); ++k)
                squares.push_back({k * s.x, k * s.y});
        }
        if (!table[kind].moves[t].additive) break;
    }
    return squares;
}

std::set<std::pair<int, int>> AsSet(const std::vector<Vec2i>& squares) {
    std::set<std::pair<int, int>> set;
    for (const Vec2i& s : squares)
        set.insert({s.x, s.y});
    return set;
}

// The tier whose first step measures a pin by a piece on `tier`: the nearest tier at or below
// it that lists steps.
int PinTier(const PatternTable& table, int kind, int tier) {
    while (tier >= 0 && table[kind].moves[tier].pos.empty())
        --tier;
    return tier;
}

class AuthoredPatterns : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        std::string error;
        const auto root = platform::TextResources::DefaultRoot();
        ASSERT_TRUE(GetParam() ? LoadRevisedPatterns(root, table, error)
                               : LoadStandardPatterns(root, table, error))
            << error;
    }
    PatternTable table{};
};

TEST_P(AuthoredPatterns, KingStepsOnceInEveryDirectionOnEveryTier) {
    const std::set<std::pair<int, int>> around = {{1, 0},  {1, 1},  {1, -1}, {0, 1},
                                                  {0, -1}, {-1, 0}, {-1, 1}, {-1, -1}};
    for (int tier = 0; tier < 3; ++tier) {
        const auto reach = Reach(table, KING, tier);
        EXPECT_EQ(reach.size(), 8u) << "tier " << tier;
        EXPECT_EQ(AsSet(reach), around) << "tier " << tier;
    }
}

TEST_P(AuthoredPatterns, StepsKeepTheRulesThatPlayRelies) {
    for (int kind = 0; kind < 14; ++kind)
        for (int tier = 0; tier < 3; ++tier) {
            SCOPED_TRACE(std::string(PieceTypeName(kind)) + " tier " + std::to_string(tier));
            const auto reach = Reach(table, kind, tier);
            // Each square once: a doubled step would count twice in the attack counts.
            EXPECT_EQ(AsSet(reach).size(), reach.size());
            int longestRay = 0;
            for (int t = tier; t >= 0; --t) {
                for (const Vec3i& s : table[kind].moves[t].pos) {
                    if (s.z >= 1) {
                        // Rays run along ranks, files and diagonals only.
                        EXPECT_TRUE(std::abs(s.x) <= 1 && std::abs(s.y) <= 1);
                        longestRay = std::max(longestRay, s.z);
                    }
                    if (kind == PAWN) {
                        EXPECT_GT(s.x, 0);  // pawns move forward only
                    }
                }
                if (!table[kind].moves[t].additive) break;
            }
            // A pin is measured by the first step's range: it must be the longest ray.
            if (longestRay > 0) {
                const int pinTier = PinTier(table, kind, tier);
                ASSERT_GE(pinTier, 0);
                EXPECT_EQ(table[kind].moves[pinTier].pos.front().z, longestRay);
            }
        }
}

TEST_P(AuthoredPatterns, EveryKindIsDistinctAndGrowsWithItsTier) {
    std::map<std::vector<std::set<std::pair<int, int>>>, int> rows;
    for (int kind = 0; kind < 14; ++kind) {
        SCOPED_TRACE(PieceTypeName(kind));
        std::vector<std::set<std::pair<int, int>>> sets;
        for (int tier = 0; tier < 3; ++tier)
            sets.push_back(AsSet(Reach(table, kind, tier)));
        EXPECT_TRUE(rows.emplace(sets, kind).second) << "same as " << PieceTypeName(rows[sets]);
        // The tier-0 flag follows tier 1's, so that "tier 0 belongs to tier 1's set" is answered
        // alike by the pattern set and by the additive test of placement checks.
        EXPECT_EQ(table[kind].moves[0].additive, table[kind].moves[1].additive);
        // The king's steps stay the same; a captain on a tower borrows the kind below it.
        if (kind == KING || kind == CAPTAIN) continue;
        for (int tier = 1; tier < 3; ++tier) {
            EXPECT_TRUE(std::includes(sets[tier].begin(), sets[tier].end(), sets[tier - 1].begin(),
                                      sets[tier - 1].end()));
            EXPECT_GT(sets[tier].size(), sets[tier - 1].size());
        }
    }
}

TEST_P(AuthoredPatterns, GeneralTopTierLeapsTwoRanksAhead) {
    const auto& top = table[GENERAL].moves[2];
    ASSERT_FALSE(top.pos.empty());
    // Two-rank leaps make the blocking square behind the target matter. Forward and at most one
    // file aside, that square is the one the general jumps past, where the block record of a
    // general's check puts it.
    for (const Vec3i& s : top.pos) {
        EXPECT_EQ(s.x, 2);
        EXPECT_LE(std::abs(s.y), 1);
        EXPECT_EQ(s.z, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, AuthoredPatterns, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Revised" : "Standard"; });

TEST(AuthoredTables, RevisedTableChangesOnlyPawnAndTheTwoJuniorGenerals) {
    PatternTable standard{}, revised{};
    std::string error;
    const auto root = platform::TextResources::DefaultRoot();
    ASSERT_TRUE(LoadStandardPatterns(root, standard, error)) << error;
    ASSERT_TRUE(LoadPatternsForFormat(root, 2, revised, error)) << error;
    for (int kind = 0; kind < 14; ++kind) {
        bool same = true;
        for (int tier = 0; tier < 3; ++tier)
            same = same &&
                   standard[kind].moves[tier].additive == revised[kind].moves[tier].additive &&
                   standard[kind].moves[tier].pos == revised[kind].moves[tier].pos;
        const bool changed = kind == PAWN || kind == MAJOR_GENERAL || kind == LIEUTENANT_GENERAL;
        EXPECT_EQ(same, !changed) << PieceTypeName(kind);
    }
}

}  // namespace
}  // namespace stackmate
