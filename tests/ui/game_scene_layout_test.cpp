// The game scene follows the window: a resize (or full screen) lays it out again on the next
// frame, with the camera over the new board area, the sides in their new places and the
// pictures rendered again at the size the squares are shown.
#include "ui/game_scene_layout.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/pictures.h"
#include "scene/board_space.h"
#include "scene/looks.h"
#include "scene/user_interface.h"
#include "scene/views.h"
#include "settings/game_settings.h"
#include "settings/preferences.h"
#include "support/headless_test.h"
#include "ui/game_scene_builder.h"
#include "ui/piece_pictures.h"

namespace stackmate {
namespace {

using platform::Node;
using platform::Rect;
using platform::Vec2;

class GameSceneLayoutTest : public test::HeadlessTest {
  protected:
    void SetUp() override {
        Preferences::Init();
        GameSettings& settings = GameSettings::Create();
        settings.Reset();
        settings.SetGameMode(VERSUS_PLAYER);
        RegisterGameScene(engine.scenes);
        engine.scenes.LoadSceneNow(GAME_SCENE);
        scene = engine.scenes.Current();
        layout = scene->root.Find("Canvas")->Get<GameSceneLayout>();
        ASSERT_NE(layout, nullptr);
    }
    // Drawn pictures are shared by the process: the next test starts from the first sizes.
    void TearDown() override { RegisterGamePictures(); }

    void Resize(Vec2 size) {
        engine.Device().SetScreenSize(size);
        engine.Step();
    }
    // The board's squares on the canvas, as the camera shows them.
    Rect ShownBoard(float tiles = 9) const {
        const Vec2 window = engine.ScreenSize();
        const Vec2 a = platform::ScreenToCanvas(
            scene->camera.WorldToScreen(BoardToWorld({0, 0, 0}), window), window);
        const Vec2 b = platform::ScreenToCanvas(
            scene->camera.WorldToScreen(BoardToWorld({tiles, tiles, 0}), window), window);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    void ExpectBoardIn(const Rect& area, float tiles = 9) const {
        const Rect shown = ShownBoard(tiles);
        EXPECT_NEAR(shown.x, area.x, 0.5f);
        EXPECT_NEAR(shown.y, area.y, 0.5f);
        EXPECT_NEAR(shown.width, area.width, 0.5f);
        EXPECT_NEAR(shown.height, area.height, 0.5f);
    }
    platform::Vec3 At(const char* name) const { return scene->root.Find(name)->localPosition; }

    platform::Scene* scene = nullptr;
    GameSceneLayout* layout = nullptr;
};

TEST_F(GameSceneLayoutTest, AResizeLaysTheSceneOutAgainOnTheNextFrame) {
    EXPECT_EQ(layout->Current().shape, LayoutShape::Portrait);
    ExpectBoardIn(layout->Current().board);
    const platform::Vec3 portraitReserve = At("MENU_Spawner0");

    Resize({1920, 1080});
    const GameLayout& wide = layout->Current();
    ASSERT_EQ(wide.shape, LayoutShape::Wide);
    ExpectBoardIn(wide.board);
    EXPECT_EQ(At("MENU_Spawner0"), Centre(wide.reserve[0]));
    EXPECT_EQ(At("PlayerPanel1"), Centre(wide.player[1]));
    EXPECT_EQ(At("MoveList"), Centre(wide.moveListAlone));  // no puzzle: the list takes its line
    EXPECT_EQ(At("Captured0"), Centre(wide.captured[0]));
    EXPECT_FLOAT_EQ(At("BUTTON_Menu").x,
                    Left(wide.toolbar) + GameSceneLayout::MENU_AT * wide.sideScale);
    // The board's picture now has squares as large as those shown (117 pixels, stepped up).
    const platform::Picture* board = platform::Pictures::Shared().Find(BoardPictureId(0, 9));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->width, 9 * 128);

    // The board turns to side 1: the sides swap their places in the column, the captures and
    // signs with their reserves, and the camera keeps the board over its area.
    Views* views = scene->root.Find("Views")->Get<Views>();
    views->ChangeView(1, SWITCH_CAMERA);
    EXPECT_EQ(At("MENU_Spawner0"), Centre(wide.reserve[1]));
    EXPECT_EQ(At("PlayerPanel0"), Centre(wide.player[1]));
    EXPECT_EQ(At("Captured0"), Centre(wide.captured[1]));
    EXPECT_EQ(At("TurnStatus1"), Centre(wide.turnSign[0]));
    ExpectBoardIn(wide.board);

    // A board of 8 squares (the 8 by 8 variant) fills the same area.
    UserInterface* ui = scene->root.Find("UserInterface")->Get<UserInterface>();
    ui->AdjustCamera(8);
    ExpectBoardIn(wide.board, 8);
    ui->AdjustCamera(9);  // (does nothing: the camera stays on the 8 squares)
    ExpectBoardIn(wide.board, 8);

    // Back to a tall window, still turned and on 8 squares.
    Resize({540, 960});
    const GameLayout& tall = layout->Current();
    EXPECT_EQ(tall.shape, LayoutShape::Portrait);
    ExpectBoardIn(tall.board, 8);
    EXPECT_EQ(At("MENU_Spawner0"), Centre(tall.reserve[1]));
    EXPECT_EQ(At("MENU_Spawner1"), portraitReserve);
    EXPECT_EQ(At("Captured1"), Centre(tall.captured[0]));
}

TEST_F(GameSceneLayoutTest, PiecesAreRenderedAgainForLargeSquaresOnly) {
    const int skin = engine.preferences->GetInt("PieceSkin", 1);
    Resize({1280, 720});  // 78-pixel squares: the first rendering serves
    EXPECT_EQ(RenderedPieceSize(skin), PIECE_PICTURE_SIZE);
    Resize({3840, 2160});  // 234-pixel squares
    EXPECT_EQ(RenderedPieceSize(skin), 256);
    const platform::Picture* king = platform::Pictures::Shared().Find(PiecePictureId(skin, 0));
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->width, 256);
    const platform::Picture* dot = platform::Pictures::Shared().Find("marker/dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->width, 256);
    // A smaller window keeps the sharper pictures rather than render again.
    Resize({3000, 2000});
    EXPECT_EQ(RenderedPieceSize(skin), 256);
}

}  // namespace
}  // namespace stackmate
