/*
 * Plays two moves and one undo under each listed view type, checking what the side to move sees at
 * the start and after each step. The expected rotation of each piece and its offset within its
 * square are worked out from the view, the side to move and the owner, then compared with the
 * controller and the synced nodes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scenarios/game_fixture.h"
#include "scene/board_space.h"
#include "scene/piece_nodes.h"
#include "scene/piece_spawner.h"

namespace stackmate::test {
namespace {

class ViewTypes : public GameFixture, public testing::WithParamInterface<VIEW_TYPE> {
  protected:
    void MoveFirstPiece() {
        ASSERT_FALSE(game->MovablePieces().empty());
        Piece* piece = game->MovablePieces().front();
        const Vec2i from = game->Live().SquareOf(piece);
        MoveByTouches(from, game->CalculateMoves(piece).front());
    }

    // What the side to move sees: the camera pose, the pieces' turn and the drawing offsets.
    void ExpectView(VIEW_TYPE view, int side) {
        SCOPED_TRACE(testing::Message() << "view " << view << ", side " << side);
        const bool turnedCamera = view == SWITCH_CAMERA && side == 1;
        EXPECT_EQ(game->SecondSideView(), turnedCamera);
        parts.pieceNodes->Sync();
        for (const Piece* piece : game->Pieces(PieceContainer::BOARD)) {
            float expected = 0;
            // Here the whole board turns with the side to move, whoever owns the piece; under
            // MIRROR the owner decides, so a turn changes nothing.
            if (view == SWITCH_PIECE || view == SWITCH_CAMERA) expected = 180.0f * side;
            if (view == MIRROR) expected = 180.0f * piece->owner;
            EXPECT_EQ(game->PieceRotation(piece), expected) << "piece " << piece->id;
            const int tier = game->Live().TierOf(piece);
            const float x = WorldToBoard(parts.pieceNodes->NodeOf(piece)->localPosition).x;
            const float offset = x - std::floor(x);
            // The turned camera uses the entries from index 3 on: tier 1 is checked against entry
            // 4 there, and against entry 1 otherwise.
            EXPECT_NEAR(offset, OFFSETS[tier + (turnedCamera ? 3 : 0)].x, 1e-4) << piece->id;
        }
        ExpectConsistent();
    }
};

TEST_P(ViewTypes, EachViewTurnsWhatItShouldForTheSideToMove) {
    const VIEW_TYPE view = GetParam();
    StartGame({.formationType = 1, .animate = false, .cameraType = view});
    ASSERT_EQ(game->ViewType(), view);
    const float menuTurn = view == SWITCH_PIECE || view == MIRROR ? 180.0f : 0.0f;
    EXPECT_EQ(parts.menus[1]->panel->localRotation, menuTurn) << "player 1's reserve menu";
    ExpectView(view, 0);
    MoveFirstPiece();
    ExpectView(view, 1);
    MoveFirstPiece();
    ExpectView(view, 0);
    // The undo hands the turn back to side 1, so the view has to turn back too.
    game->Undo();
    ExpectView(view, 1);
}

INSTANTIATE_TEST_SUITE_P(AllViews, ViewTypes,
                         testing::Values(NORMAL, SWITCH_PIECE, MIRROR, SWITCH_CAMERA));

}  // namespace
}  // namespace stackmate::test
