// The SVG piece sets of data/: every listed set draws every kind for both owners, and the
// drawings tell the kinds and the owners apart.
#include "ui/piece_art.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/text_resources.h"
#include "rules/piece_kind.h"
#include "scene/looks.h"
#include "support/temp_dir.h"

namespace stackmate {
namespace {

// The share of pixels whose colour or alpha differ clearly between two pictures.
double Difference(const platform::Picture& a, const platform::Picture& b) {
    // Both pictures must have the same size and at least one pixel: the index runs over a's bytes
    // and reads b at the same places, and the result is divided by a's pixel count.
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c)
            d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        // The largest gap of the four channels decides, so a pixel counts once however many
        // channels differ. A gap of exactly 64 does not count.
        if (d > 64) ++differing;
    }
    return static_cast<double>(differing) / (a.rgba.size() / 4);
}

TEST(PieceArtTest, EveryListedSetDrawsEveryKindDistinctlyForBothOwners) {
    const auto root = platform::TextResources::DefaultRoot();
    std::string error;
    const std::vector<std::string> sets = ReadPieceSetList(root, error);
    EXPECT_EQ(error, "");
    // Stops the test here if the list is short, since sets[0] is read next.
    ASSERT_GE(static_cast<int>(sets.size()), PIECE_SKINS);
    EXPECT_EQ(sets[0], "classic") << "the first set keeps its place";
    // At 48 by 48 a picture has 2304 pixels, so the owners must differ in at least 692 of them
    // (0.3) and two kinds in at least 47 (0.02).
    constexpr int SIZE = 48;
    for (const std::string& set : sets) {
        SCOPED_TRACE(set);
        PieceSetArt art;
        ASSERT_TRUE(art.Open(root / PIECE_SETS_FOLDER / set, error)) << error;
        // The white pictures are kept for the whole set because each kind is compared with those
        // before it; a black one is needed only in its own turn.
        std::vector<platform::Picture> white(GetPiecesTypes());
        for (int type = 0; type < GetPiecesTypes(); ++type) {
            platform::Picture black;
            ASSERT_TRUE(art.Render(type, 0, SIZE, white[type], error)) << error;
            ASSERT_TRUE(art.Render(type, 1, SIZE, black, error)) << error;
            EXPECT_GT(Difference(white[type], black), 0.3) << PieceTypeName(type) << ": owners";
            // Comparing only with lower types takes each pair once; type 0 has nothing to compare
            // with.
            for (int other = 0; other < type; ++other)
                EXPECT_GT(Difference(white[type], white[other]), 0.02)
                    << PieceTypeName(type) << " looks like " << PieceTypeName(other);
        }
    }
}

// The kind's letters drawn on a piece are the language's: the drawing's text replaced, escaped.
TEST(PieceArtTest, ThePiecesLettersAreReplacedInTheDrawing) {
    const struct {
        const char* svg;
        const char* letters;
        const char* drawn;
    } cases[] = {
        {"<svg><text class=\"ink\" x=\"5\">CN</text></svg>", "Пу",
         "<svg><text class=\"ink\" x=\"5\">Пу</text></svg>"},
        {"<svg><text>A</text><text>B</text></svg>", "<&>",
         "<svg><text>&lt;&amp;&gt;</text><text>B</text></svg>"},
        {"<svg><circle/></svg>", "K", "<svg><circle/></svg>"},  // no text: as it stands
        {"<svg><text>K", "R", "<svg><text>K"},                  // an unclosed element too
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithText(c.svg, c.letters), c.drawn) << c.svg;

    // Drawn with other letters, the classic king differs from its English drawing.
    const auto root = platform::TextResources::DefaultRoot();
    std::string error;
    PieceSetArt art;
    ASSERT_TRUE(art.Open(root / PIECE_SETS_FOLDER / "classic", error)) << error;
    platform::Picture english, russian;
    ASSERT_TRUE(art.Render(KING, 0, 64, english, error)) << error;
    ASSERT_TRUE(art.Render(KING, 0, 64, russian, error, "Кр")) << error;
    EXPECT_GT(Difference(english, russian), 0.005) << "the letters were not replaced";
}

TEST(PieceArtTest, TheListSkipsCommentsAndRefusesNamesOutsideItsFolder) {
    test::TempDir temp;
    std::filesystem::create_directories(temp / PIECE_SETS_FOLDER);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // list is read.
    std::ofstream(temp / PIECE_SETS_FOLDER / "sets.txt")
        << "# sets\nclassic\n\n../../etc\nmine/inner\nmine\r\n";
    std::string error;
    // A refused name does not end the reading: "mine" comes after both refused lines and is still
    // returned, without its carriage return. A filled error can therefore come with a usable list.
    EXPECT_EQ(ReadPieceSetList(temp.Path(), error), (std::vector<std::string>{"classic", "mine"}));
    EXPECT_NE(error.find("is not a folder name"), std::string::npos) << error;

    // Cleared so that the next check sees only the message of the unreadable list.
    error.clear();
    EXPECT_TRUE(ReadPieceSetList(temp / "missing", error).empty());
    EXPECT_NE(error.find("sets.txt"), std::string::npos) << error;

    PieceSetArt art;
    EXPECT_FALSE(art.Open(temp / "nothing", error));
    EXPECT_NE(error.find("owner0.css"), std::string::npos) << error;
}

// The list as other readers take text: a byte-order mark is no part of the first line; faults
// are named "FILE:LINE: what" with the line's bytes escaped and cut; a set listed twice and the
// sets past the limit are left out before anything of them is kept.
TEST(PieceArtTest, TheListTakesAByteOrderMarkAndBoundsWhatItKeeps) {
    test::TempDir temp;
    std::filesystem::create_directories(temp / PIECE_SETS_FOLDER);
    const std::string file = (temp / PIECE_SETS_FOLDER / "sets.txt").string();
    std::string many;
    std::vector<std::string> first;
    for (int i = 1; i <= 1000; ++i) {
        many += "set" + std::to_string(i) + "\n";
        if (i <= PIECE_SET_LIST_LIMIT) first.push_back("set" + std::to_string(i));
    }
    struct Case {
        std::string text;
        std::vector<std::string> sets;
        std::string error;  // a part of the error, "" for none
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF# the sets\nclassic\nlarge\n", {"classic", "large"}, ""},
        {"\xEF\xBB\xBF"
         "classic\nlarge\n",
         {"classic", "large"},
         ""},
        {"classic\nla\x1b[2Jrge/x\xff\nlarge\n",
         {"classic", "large"},
         file + ":2: 'la\\x1b[2Jrge/x\\xff' is not a folder name"},
        {"classic\nla\x1b[2Jrge\nlarge\n",
         {"classic", "large"},
         file + ":2: 'la\\x1b[2Jrge' is not a folder name"},
        {"classic\nlarge\nclassic\ncontrast\n",
         {"classic", "large", "contrast"},
         file + ":3: 'classic' is listed twice (first on line 1)"},
        {"classic\n" + std::string(10'000'000, 'x') + "\nlarge\n",
         {"classic", "large"},
         file + ":2: the line is longer than "},
        {many, first,
         file + ":" + std::to_string(PIECE_SET_LIST_LIMIT + 1) + ": more than " +
             std::to_string(PIECE_SET_LIST_LIMIT) + " sets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        EXPECT_EQ(ReadPieceSetList(temp.Path(), error), c.sets);
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 400);
        }
        EXPECT_LT(error.size(), 1000u);
        for (const unsigned char byte : error)
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << static_cast<int>(byte);
    }
}

}  // namespace
}  // namespace stackmate
