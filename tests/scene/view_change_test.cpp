/*
 * Checks that camera, pieces, menus, colours and coordinate labels turn as the view setting
 * demands when the side to move changes. Views drives the interface, the piece nodes, the menus
 * and the label grid, while the controller holds the towers and the piece rotations. PieceNodes
 * carries the controller's state over to scene nodes in Sync, so tests that change a piece
 * directly call Sync before reading its node. Further tests cover an eight-tile board, skins and
 * the placing of labels.
 */
#include <gtest/gtest.h>

#include "scene/board_space.h"
#include "scene/coordinate_labels.h"
#include "scene/piece_nodes.h"
#include "scene/piece_spawner.h"
#include "scene/table_test_controller.h"
#include "scene/user_interface.h"
#include "scene/views.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

using platform::Node;
using platform::Vec3;

// Builds a scene whose two sides differ in menu height and colour, so a swap can be seen: after
// one, panel 0 stands at 810 instead of 150. The camera is placed before ui.Start is called.
class ViewChangeTest : public test::HeadlessTest {
  protected:
    ViewChangeTest() {
        camera.position = BoardToWorld({4.5f, 4.5f, 0});
        ui.camera = &camera;
        ui.controller = &game;
        for (int side = 0; side < 2; ++side) {
            ui.TEXT_PlayerName[side] = root.AddChild("name");
            ui.TEXT_PlayerName[side]->label.emplace();
            ui.TEXT_PlayerName[side]->label->color = side == 0 ? white : blue;
            panels[side] = root.AddChild("menu");
            panels[side]->localPosition = {270, side == 0 ? 150.0f : 810.0f, 0};
            menus[side].panel = panels[side];
            menus[side].color = side == 0 ? white : blue;
            views.menus[side] = &menus[side];
        }
        ui.INFO = root.AddChild("info");
        ui.Start();
        grid = root.AddChild("grid");
        BuildCoordinateLabels(grid, 9);
        pieceNodes.parent = root.AddChild("pieces");
        pieceNodes.controller = &game;
        views.controller = &game;
        views.ui = &ui;
        views.pieceNodes = &pieceNodes;
        views.grid = grid;
        // Lets the controller report the pose that views currently has, so SecondSideView agrees
        // with views.view2 without being set by the test.
        game.view2 = &views.view2;
    }

    // Where a piece's node is drawn, in board coordinates.
    Vec3 Drawn(const Piece* p) const { return WorldToBoard(pieceNodes.NodeOf(p)->localPosition); }
    // The fraction of a drawn x coordinate: the tier's offset.
    float OffsetX(const Piece* p) const {
        const float x = Drawn(p).x;
        // The cast drops the whole part: 2.54 leaves 0.54.
        return x - static_cast<int>(x);
    }

    Node root{"root"};
    platform::Camera camera;
    test::TableTestController game;
    UserInterface ui;
    PieceNodes pieceNodes;
    std::array<Node*, 2> panels{};
    std::array<MENU_PieceSpawner, 2> menus;
    Views views;
    Node* grid = nullptr;
    platform::Color white{1, 1, 1, 1}, blue{0.5f, 0.5f, 1, 1};
};

TEST_F(ViewChangeTest, SwitchCameraFollowsTheSideToMove) {
    Piece* low = game.Put(PAWN, 0, {2, 2});
    Piece* mid = game.Put(PAWN, 0, {2, 2});
    Piece* top = game.Put(PAWN, 1, {2, 2});
    const Vec3 pose0 = camera.position;

    views.ChangeView(1, SWITCH_CAMERA);
    EXPECT_TRUE(views.view2);
    EXPECT_FLOAT_EQ(camera.rotation, 180);
    // From the far side the offsets differ from the near ones, 0.39 instead of 0.44 at height 1
    // and 0.235 instead of 0.34 at height 2, yet the top piece still falls in square {2, 2}.
    EXPECT_NEAR(OffsetX(low), 0.54f, 1e-5);
    EXPECT_NEAR(OffsetX(mid), 0.39f, 1e-5);
    EXPECT_NEAR(OffsetX(top), 0.235f, 1e-5);
    EXPECT_EQ(SquareOf(Drawn(top)), (Vec2i{2, 2}));
    EXPECT_FLOAT_EQ(game.PieceRotation(low), 180);
    EXPECT_EQ(panels[0]->localPosition.y, 810);
    EXPECT_EQ(menus[0].color, blue);
    EXPECT_EQ(ui.TEXT_PlayerName[0]->label->color, blue);
    EXPECT_FALSE(grid->Find("0")->active);
    EXPECT_TRUE(grid->Find("1")->active);

    views.ChangeView(0, SWITCH_CAMERA);
    EXPECT_FALSE(views.view2);
    EXPECT_EQ(camera.position, pose0);
    EXPECT_FLOAT_EQ(camera.rotation, 0);
    EXPECT_NEAR(OffsetX(mid), 0.44f, 1e-5);
    EXPECT_NEAR(OffsetX(top), 0.34f, 1e-5);
    EXPECT_FLOAT_EQ(game.PieceRotation(top), 0);
    EXPECT_EQ(panels[0]->localPosition.y, 150);

    // A second turn to the same side (the first free move after the last placement) must
    // not swap the menus and colours back.
    views.ChangeView(0, SWITCH_CAMERA);
    EXPECT_EQ(panels[0]->localPosition.y, 150);
    EXPECT_EQ(menus[0].color, white);
    EXPECT_EQ(ui.TEXT_PlayerName[0]->label->color, white);
}

TEST_F(ViewChangeTest, SwitchPieceTurnsPiecesAndTheHudLinesOnly) {
    Piece* piece = game.Put(KNIGHT, 0, {0, 1});
    // Drawn reads through the piece's node, so Sync has to create that node first.
    pieceNodes.Sync();
    const Vec3 drawn = Drawn(piece);
    views.ChangeView(1, SWITCH_PIECE);
    EXPECT_FALSE(views.view2);
    EXPECT_FLOAT_EQ(camera.rotation, 0);
    EXPECT_FLOAT_EQ(game.PieceRotation(piece), 180);
    EXPECT_EQ(Drawn(piece), drawn);
    EXPECT_FLOAT_EQ(ui.INFO->localRotation, 180);
    EXPECT_TRUE(grid->Find("1")->active);
    // ChangeView set the rotation in the controller; Sync runs before the node is read so that the
    // node has taken it over.
    pieceNodes.Sync();
    EXPECT_FLOAT_EQ(pieceNodes.NodeOf(piece)->localRotation, 180);

    game.mode = VERSUS_AI;  // the HUD lines turn only between two people
    views.ChangeView(0, SWITCH_PIECE);
    // Still 180 from the call before: against the AI the lines are left alone while the piece
    // itself turns back to 0.
    EXPECT_FLOAT_EQ(ui.INFO->localRotation, 180);
    EXPECT_FLOAT_EQ(game.PieceRotation(piece), 0);
}

TEST_F(ViewChangeTest, NormalViewChangesNothing) {
    Piece* piece = game.Put(KNIGHT, 1, {8, 1});
    views.ChangeView(1, NORMAL);
    EXPECT_FLOAT_EQ(camera.rotation, 0);
    EXPECT_FLOAT_EQ(game.PieceRotation(piece), 0);
    EXPECT_TRUE(grid->Find("0")->active);
    EXPECT_TRUE(grid->Find("1")->active);
}

TEST_F(ViewChangeTest, PieceNodesFollowTheirPiecesAndShowOnlyTheBoard) {
    Piece* onBoard = game.Put(PAWN, 0, {3, 5});
    Piece* second = game.Put(PAWN, 1, {3, 5});
    Piece* reserve = game.InReserve(SPY, 1);
    // Gives the reserve piece a node so that its visibility can be checked; off the board it has
    // to be inactive.
    pieceNodes.Add(reserve);
    pieceNodes.Sync();
    ASSERT_NE(pieceNodes.NodeOf(onBoard), nullptr);
    EXPECT_TRUE(pieceNodes.NodeOf(onBoard)->active);
    EXPECT_FALSE(pieceNodes.NodeOf(reserve)->active);
    EXPECT_EQ(Drawn(onBoard), DrawnPosition({3, 5}, 0, false));
    EXPECT_EQ(Drawn(second), DrawnPosition({3, 5}, 1, false));
    EXPECT_GT(pieceNodes.NodeOf(second)->sortingOrder, pieceNodes.NodeOf(onBoard)->sortingOrder);

    // A travelling piece is lifted above every tower and eased towards its landing cell,
    // each animation frame once; when the travel ends it stands on its cell.
    game.Lift(second);
    // The controller already has the piece on its landing square while travel still describes the
    // way there, so the node must follow travel and not the tower.
    game.Land(second, {5, 5});
    game.travel = PieceTravel{second, {3, 5, 1}, {5, 5, 0}, 0, 1};
    pieceNodes.Sync();
    Vec3 start = DrawnPosition({3, 5}, 1, false);
    start.z += 3;
    EXPECT_EQ(Drawn(second), start);
    EXPECT_GT(pieceNodes.NodeOf(second)->sortingOrder, 40) << "above a tier-2 piece";
    game.travel->progress = 0.5f;
    // A new step number marks a new animation frame; with the old number Sync would take the call
    // for a repeat.
    game.travel->step = 2;
    pieceNodes.Sync();
    pieceNodes.Sync();  // the same frame again: no further step
    // One step of 0.5 ends halfway. Were the repeated Sync to ease again from there, the piece
    // would be three quarters of the way along.
    const Vec3 half = platform::Lerp(start, DrawnPosition({5, 5}, 0, false), 0.5f);
    EXPECT_NEAR(Drawn(second).x, half.x, 1e-5);
    EXPECT_NEAR(Drawn(second).z, half.z, 1e-5);
    game.travel.reset();
    pieceNodes.Sync();
    EXPECT_EQ(Drawn(second), DrawnPosition({5, 5}, 0, false));
}

TEST_F(ViewChangeTest, SmallBoardScalesTheBoardAndAdaptsCameraAndLabels) {
    Node* board = root.AddChild("board");
    views.board = board;
    views.SetBoard();  // 9 tiles: the look's texture scales stay untouched
    ASSERT_TRUE(board->material);
    EXPECT_EQ(board->material->floats.count("_DetailAlbedoMap_Scale"), 0u);
    views.tiles = 8;
    views.SetBoard();
    EXPECT_EQ(board->localScale, (Vec3{8, 8, 1}));
    EXPECT_EQ(WorldToBoard(board->localPosition), (Vec3{4, 4, 0}));  // 4.5 moved by -0.5
    EXPECT_EQ(board->image->picture, "board/0/8");
    EXPECT_FLOAT_EQ(board->material->floats["_DetailAlbedoMap_Scale"], 4);
    EXPECT_FLOAT_EQ(board->material->floats["_MainTex_Scale"], 8.0f / 9);

    const float size9 = camera.orthographicSize;
    views.SetCamera();
    EXPECT_EQ(camera.position, BoardToWorld({4, 4, 0}));
    EXPECT_LT(camera.orthographicSize, size9);
    // Ranks count from 0, so an eight-tile board ends at rank_7.
    EXPECT_FALSE(grid->Find("0")->Find("rank_8")->active);
    EXPECT_TRUE(grid->Find("0")->Find("rank_7")->active);
    ui.ChangeCamera(1);
    // Seen from the far side, the camera still has to centre on the smaller board, not return to
    // (4.5, 4.5).
    EXPECT_EQ(camera.position, BoardToWorld({4, 4, 0}));

    views.tiles = 9;
    const Vec3 before = camera.position;
    views.SetCamera();
    EXPECT_EQ(camera.position, before);
}

TEST_F(ViewChangeTest, SkinsGiveEveryPieceAndReserveButtonItsPicture) {
    engine.preferences->SetInt("PieceSkin", 2);
    Piece* king = game.InReserve(KING, 1);
    views.SetSkins();
    ASSERT_NE(pieceNodes.NodeOf(king), nullptr);
    // The name holds the skin, then a number for kind and side: side 1's king is 14, as in the
    // tower text. Entry 11 of that side's buttons is 26, which is 15 + 11, with 15 being its pawn.
    EXPECT_EQ(pieceNodes.NodeOf(king)->image->picture, "piece/2/14");
    EXPECT_EQ(menus[0].sprite[0], "piece/2/1");
    EXPECT_EQ(menus[1].sprite[11], "piece/2/26");
}

TEST(CoordinateLabelsTest, EveryLabelStaysInsideItsEdgeSquareOnBothSidesAndSizes) {
    for (int tiles : {8, 9}) {
        Node grid("grid");
        BuildCoordinateLabels(&grid, tiles);
        int shown = 0;
        grid.Visit([&](Node& node) {
            if (!node.label || !node.ActiveInHierarchy()) return;
            ++shown;
            const platform::Vec3 at = WorldToBoard(node.localPosition);
            // Half the width is used on both axes, so the label is treated as a square box around
            // its position.
            const float half = node.label->size.x / 2;
            const Vec2i square = SquareOf(at);
            SCOPED_TRACE(node.Name() + " of " + std::to_string(tiles));
            EXPECT_TRUE(IsOnBoard(square, tiles));
            // Its box within its own square, so within the board.
            EXPECT_GE(at.x - half, static_cast<float>(square.x));
            EXPECT_LE(at.x + half, static_cast<float>(square.x + 1));
            EXPECT_GE(at.y - half, static_cast<float>(square.y));
            EXPECT_LE(at.y + half, static_cast<float>(square.y + 1));
        });
        // Without this count a grid with no labels would pass, as the checks above would not run.
        // Two sides with two labelled edges each give 2 * 2 * 9 = 36 labels, or 32 for eight
        // tiles.
        EXPECT_EQ(shown, 2 * 2 * tiles);
    }
}

}  // namespace
}  // namespace stackmate
