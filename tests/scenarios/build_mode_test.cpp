// Build mode's saved puzzle: the reserves it keeps and the warning for a position that would
// end as soon as it starts.
#include <gtest/gtest.h>

#include "game/puzzle_file.h"
#include "scenarios/game_fixture.h"
#include "settings/language.h"

namespace stackmate::test {
namespace {

class BuildMode : public GameFixture {
  protected:
    void SetUp() override {
        Language::Create().LoadLanguage(0);
        StartGame({.mode = BUILDMODE});
    }
    // The builder puts a piece of a side's reserve on a square, as a press on the board does.
    void Build(int side, PIECE_TYPE type, Vec2i square) {
        Piece* piece = game->ReservePiece(side, type);
        ASSERT_NE(piece, nullptr);
        ASSERT_TRUE(game->MovePiece(piece, square, true)) << type << " on " << square.x << square.y;
    }
    // The reserve counts the saved text keeps, side by side.
    std::array<std::array<int, 12>, 2> SavedReserves() {
        PuzzleFile file;
        std::string error;
        EXPECT_TRUE(ParsePuzzleFile(game->PuzzleText(), "built.pzl", file, error)) << error;
        return file.position.reserveKeep;
    }
};

TEST_F(BuildMode, ThePuzzleKeepsWhatIsLeftInTheReservesWhenAsked) {
    Build(0, KING, {0, 4});
    Build(1, KING, {8, 4});
    Build(0, KNIGHT, {2, 2});
    Build(1, PAWN, {6, 1});
    const std::array<int, 12> none{};
    EXPECT_EQ(SavedReserves(), (std::array<std::array<int, 12>, 2>{none, none}))
        << "by default a built puzzle keeps no reserve";
    game->BUILDMODE_ToggleReserves();
    ASSERT_TRUE(game->BUILDMODE_KeepsReserves());
    const auto kept = SavedReserves();
    for (int side = 0; side < 2; ++side)
        for (int type = PAWN; type <= GENERAL; ++type)
            EXPECT_EQ(kept[side][type - 1], game->Reserve(side).PiecesLeft(type))
                << "side " << side << " kind " << type;
    EXPECT_EQ(kept[0][KNIGHT - 1] + 1, set[KNIGHT]) << "the placed knight is not in it";
    game->BUILDMODE_ToggleReserves();
    EXPECT_EQ(SavedReserves(), (std::array<std::array<int, 12>, 2>{none, none}));
}

TEST_F(BuildMode, APositionThatEndsAtOnceIsNamedInTheSaveDialog) {
    Build(0, KING, {0, 4});
    Build(1, KING, {8, 4});
    Build(0, KNIGHT, {2, 2});
    Build(1, PAWN, {6, 1});
    // Two pieces a side and nothing in reserve: bare material, drawn before a move.
    EXPECT_EQ(game->BUILDMODE_EndWarning(), Language::Message(Language::BUILD_ENDS_BARE));
    // With the reserves kept there is material to play with.
    game->BUILDMODE_ToggleReserves();
    EXPECT_EQ(game->BUILDMODE_EndWarning(), "");
    game->BUILDMODE_ToggleReserves();
    Build(0, CANNON, {1, 1});
    Build(1, CANNON, {7, 7});
    EXPECT_EQ(game->BUILDMODE_EndWarning(), "") << "three pieces a side can play";
}

}  // namespace
}  // namespace stackmate::test
