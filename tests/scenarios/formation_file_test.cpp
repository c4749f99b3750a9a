// Saved formations and the fixed formation of the 8x8 variant, read and written by the game.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "platform/log.h"
#include "scenarios/game_fixture.h"
#include "settings/game_settings.h"

namespace stackmate::test {
namespace {

class FormationFile : public GameFixture {
  protected:
    // A game against the computer in which the person's side plays the saved formation `name`
    // (the computer's side is generated).
    void StartWithSavedFormation(int person, const std::string& name) {
        GameSettings::instance->formationFile = name;
        StartGame({.mode = VERSUS_AI,
                   .formationType = 2,
                   .animate = false,
                   .person = person,
                   .computer = true});
    }

    void WriteFormation(const std::string& name, const std::string& content) {
        ASSERT_TRUE(engine.data->Write("Formations/" + name + ".gsf", content));
    }

    std::string ReadSaved(const std::string& name) const {
        return engine.data->Read("Formations/" + name + ".gsf").value_or("<missing>");
    }
};

// Lines written from side 1's view (rows 6 to 8 of 9): side 0 reads them turned (x becomes
// 8 - x), side 1 as they are. Lines that cannot be played are skipped one by one.
struct FormationLine {
    const char* text;
    std::optional<Vec3i> forSide0;  // nothing: the line is skipped
};
const FormationLine LINES[] = {
    {"0 7 4 0", Vec3i{1, 4, 0}},          // the king
    {"1 6 4 0", Vec3i{2, 4, 0}},          // a pawn in front of it
    {"10 6 4 1\r", Vec3i{2, 4, 1}},       // a carriage return at the end, on top of the pawn
    {"+7 8 0 0", Vec3i{0, 0, 0}},         // a sign
    {"12 8 1 0", Vec3i{0, 1, 0}},         // the only general
    {"12 8 2 0", std::nullopt},           // the reserve has no general left
    {"1 6 5", std::nullopt},              // three fields
    {"1 6 5 0 0", std::nullopt},          // five fields
    {"1 6  5 0", std::nullopt},           // two blanks make an empty field
    {"1 x 5 0", std::nullopt},            // not an integer
    {"3 6 4 0", std::nullopt},            // the square's tier is taken
    {"3 7 0 1", std::nullopt},            // nothing to stand on
    {"3 7 4 1", std::nullopt},            // on the king
    {"2 6 4 2", std::nullopt},            // a fortress off the ground
    {"1 6 9 0", std::nullopt},            // off the board
    {"1 -2147483648 4 0", std::nullopt},  // rows off the board are never turned (no overflow)
    {"1 2147483647 4 0", std::nullopt},
    {"1 9 4 0", std::nullopt},
    {"", std::nullopt},
    {"3 6 0 0", Vec3i{2, 0, 0}},  // reading goes on after skipped lines
};

class FormationRead : public FormationFile, public ::testing::WithParamInterface<int> {};

TEST_P(FormationRead, SavedFormationIsReadTurnedToTheReadingSideLineByLine) {
    std::string file = "\xEF\xBB\xBF";  // an editor's byte-order mark before the first line
    for (const FormationLine& line : LINES)
        file += std::string(line.text) + "\n";
    const int person = GetParam();
    {
        WriteFormation("mine", file);
        StartWithSavedFormation(person, "mine");

        std::vector<Vec3i> expected;
        for (const FormationLine& line : LINES)
            if (line.forSide0) {
                const Vec3i s = *line.forSide0;
                expected.push_back(person == 0 ? s : Vec3i{8 - s.x, s.y, s.z});
            }
        const auto& read = game->StartingFormation(person);
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(read[i].originalPos, expected[i]) << "entry " << i;
            EXPECT_EQ(game->Live().table.table[expected[i].x][expected[i].y][expected[i].z],
                      read[i].piece);
        }
        EXPECT_EQ(read.front().piece->type, KING);
        EXPECT_EQ(game->Live().KingSquare(person), (Vec2i{expected[0].x, expected[0].y}));
        EXPECT_EQ(game->State(), FREE_MOVES);
        EXPECT_EQ(game->PiecesCount()[person], static_cast<int>(expected.size()));
        EXPECT_EQ(game->PiecesCount()[1 - person], 26) << "the computer's side is generated";
        ExpectConsistent();
    }
}

INSTANTIATE_TEST_SUITE_P(BothSides, FormationRead, ::testing::Values(0, 1));

// Two players both set up the chosen formation, each on their own side; a file that cannot be
// read for either gives both generated formations rather than a half-set board.
TEST_F(FormationFile, TwoPlayersBothPlayTheSavedFormation) {
    WriteFormation("pair", "0 7 4 0\n1 6 4 0\n12 8 1 0\n");
    GameSettings::instance->formationFile = "pair";
    StartGame({.mode = VERSUS_PLAYER, .formationType = 2, .animate = false});
    EXPECT_EQ(game->State(), FREE_MOVES) << "no hand placement";
    EXPECT_EQ(game->PiecesCount(), (std::array<int, 2>{3, 3}));
    EXPECT_EQ(game->Live().KingSquare(0), (Vec2i{1, 4}));
    EXPECT_EQ(game->Live().KingSquare(1), (Vec2i{7, 4}));
    EXPECT_EQ(GameSettings::instance->formationType, 2);
    ExpectConsistent();
}

TEST_F(FormationFile, TwoPlayersWithAnUnreadableFormationGetGeneratedOnes) {
    GameSettings::instance->formationFile = "missing";
    StartGame({.mode = VERSUS_PLAYER, .formationType = 2, .animate = false});
    EXPECT_EQ(game->State(), FREE_MOVES);
    EXPECT_EQ(game->PiecesCount(), (std::array<int, 2>{26, 26}));
    EXPECT_EQ(GameSettings::instance->formationType, 1);
    ExpectConsistent();
}

struct Unreadable {
    const char* name;
    std::optional<std::string> content;  // nothing: no such file
    const char* logged;
};
// Printed (in test lists) as its file's name rather than its bytes.
void PrintTo(const Unreadable& c, std::ostream* out) {
    *out << c.name;
}
class UnreadableFormation : public FormationFile,
                            public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableFormation, FallsBackToAGeneratedOne) {
    const Unreadable& c = GetParam();
    {
        if (c.content) WriteFormation(c.name, *c.content);
        platform::LogCapture log;
        StartWithSavedFormation(0, c.name);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, c.logged));
        EXPECT_EQ(GameSettings::instance->formationType, 1);
        EXPECT_EQ(game->PiecesCount(), (std::array<int, 2>{26, 26}));
        EXPECT_EQ(game->Live().KingSquare(0).x, 0) << "generated: the king on the back row";
        ExpectConsistent();
    }
}

// Each case is named by its file (not by the bytes of the case).
std::string CaseName(const ::testing::TestParamInfo<Unreadable>& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFormation,
                         ::testing::Values(Unreadable{"missing", std::nullopt, " not found"},
                                           Unreadable{"kingless", std::string("1 1 0 0\n1 1 1 0\n"),
                                                      "has no king"},
                                           Unreadable{"../outside", std::nullopt, "name refused"}),
                         CaseName);

TEST_F(FormationFile, SaveAfterHandPlacementWritesThePlacementsInOrderOnce) {
    StartGame({});
    EXPECT_FALSE(game->CanSaveFormation(0));
    EXPECT_FALSE(game->SaveFormation(0, "early")) << "nothing placed yet";
    PlaceAllByTouches();
    ASSERT_TRUE(game->CanSaveFormation(0));

    ASSERT_TRUE(game->SaveFormation(0, "hand"));
    std::string expected;
    int lines = 0;
    for (const PlayerTurns& turn : game->Turns())
        if (turn.piece->owner == 0 && turn.type == NEW_PIECE) {
            const Vec3i p = turn.originalPos;
            expected += std::to_string(turn.piece->type) + " " + std::to_string(p.x) + " " +
                        std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
            ++lines;
        }
    EXPECT_EQ(lines, 26);
    EXPECT_EQ(ReadSaved("hand"), expected);

    // An existing name is refused and the file stays side 0's.
    EXPECT_FALSE(game->SaveFormation(1, "hand"));
    EXPECT_EQ(ReadSaved("hand"), expected);
    // Names that are not plain formation names write nothing anywhere.
    for (const char* name : {"", "../hand2", "http://host/hand3"})
        EXPECT_FALSE(game->SaveFormation(0, name)) << name;
    EXPECT_EQ(engine.data->List("Formations"), std::vector<std::string>{"hand.gsf"});
    EXPECT_FALSE(engine.data->Exists("hand2.gsf"));
}

TEST_F(FormationFile, EightTilesPlayTheFixedFormationForBothSides) {
    StartGame({.gameType = 1, .animate = false});
    ASSERT_EQ(game->Tiles(), 8);
    EXPECT_EQ(GameSettings::instance->formationType, 1);
    EXPECT_EQ(game->State(), FREE_MOVES);
    EXPECT_EQ(game->Player(), 0);
    EXPECT_FALSE(game->MovablePieces().empty());
    EXPECT_FALSE(game->CanSaveFormation(0)) << "only a 9x9 formation is saved";

    const auto& white = game->StartingFormation(0);
    ASSERT_GT(white.size(), 16u);
    ASSERT_LE(white.size(), 26u);
    EXPECT_EQ(game->StartingFormation(1).size(), white.size());
    EXPECT_EQ(game->PiecesCount()[0], static_cast<int>(white.size()));
    EXPECT_EQ(game->PiecesCount()[1], game->PiecesCount()[0]);
    // Side 1 stands on its own two rows, each piece facing its side 0 twin.
    for (const PlayerTurns& entry : white) {
        const Vec3i p = entry.originalPos;
        EXPECT_LE(p.x, 1);
        const Piece* twin = game->Live().table.table[7 - p.x][p.y][p.z];
        ASSERT_NE(twin, nullptr) << p.x << p.y << p.z;
        EXPECT_EQ(twin->owner, 1);
        EXPECT_EQ(twin->type, entry.piece->type);
    }
    EXPECT_EQ(game->Live().KingSquare(1).x, 7 - game->Live().KingSquare(0).x);
    EXPECT_EQ(game->Reserve(0).PiecesLeft() + game->Reserve(1).PiecesLeft(), 0)
        << "only the formation plays";
    ExpectConsistent();
}

}  // namespace
}  // namespace stackmate::test
