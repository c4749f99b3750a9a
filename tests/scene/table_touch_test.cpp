/*
 * Checks how a board reacts to touches, reserve picks and tips by driving a real Table against the
 * scripted controller. A test sets up pieces and targets, calls OnTouch, SpawnPiece or ShowMoves,
 * then compares the table's selection, the squares of its shown markers and the calls the
 * controller recorded. Because MovePiece only records, cases that depend on the outcome of a turn
 * change the towers by hand. The last test exercises the marker pool without a table.
 */
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "scene/board_space.h"
#include "scene/markers.h"
#include "scene/table.h"
#include "scene/table_test_controller.h"

namespace stackmate {
namespace {

using platform::Node;
using platform::Vec3;

// A board point at the middle of a square.
Vec3 Centre(Vec2i s) {
    // Half a square in from the corner, so dropping the fraction gives the same square back: {3,
    // 2} becomes (3.5, 2.5) and reads as {3, 2}.
    return {s.x + 0.5f, s.y + 0.5f, 0};
}

std::vector<Vec2i> ShownSquares(const Markers& markers) {
    std::vector<Vec2i> squares;
    for (const Node* m : markers.usedMarkers)
        if (m->active) squares.push_back(MarkerSquare(m));
    return squares;
}

// Wires a table to the controller and to markers under one root node. Members are destroyed in
// reverse order, so the table goes before the game and the nodes it points to.
class TableTouchTest : public ::testing::Test {
  protected:
    TableTouchTest() {
        table.controller = &game;
        table.MARKER_select = CreateMarker(&root, "select", {}, 0);
        for (int i = 0; i < 2; ++i)
            table.MARKERS_lastMove[i] = CreateMarker(&root, "last", {}, 0);
        table.MARKER_moves = Markers(root.AddChild("moves"), {}, 0);
        table.MARKER_attacked = Markers(root.AddChild("attacked"), {}, 0);
        table.MARKER_refused = Markers(root.AddChild("refused"), {}, 0);
    }
    void Touch(Vec2i square) { table.OnTouch(Centre(square)); }
    bool SelectMarkerOn(Vec2i square) const {
        return table.MARKER_select->active && MarkerSquare(table.MARKER_select) == square;
    }

    Node root{"root"};
    test::TableTestController game;
    Table table;
};

TEST_F(TableTouchTest, TouchedSquareIsTheTruncatedBoardPointSeenThroughTheCamera) {
    platform::Camera camera;
    camera.position = BoardToWorld({4.5f, 4.5f, 0});
    camera.orthographicSize = 8;
    table.cam = &camera;
    const platform::Vec2 screen{540, 960};
    for (float rotation : {0.0f, 180.0f}) {
        camera.rotation = rotation;
        // A known board point is projected to the screen and read back, so both rotations must
        // give the same square. (4.7, 2.2) has to become {4, 2}; rounding would give {5, 2}.
        const auto point = camera.WorldToScreen(BoardToWorld({4.7f, 2.2f, 0}), screen);
        EXPECT_EQ(table.CoordCalculator(point, screen), (Vec2i{4, 2})) << rotation;
    }
    EXPECT_EQ(table.CoordCalculator(Vec3{4.7f, 2.2f, 0}), (Vec2i{4, 2}));
}

TEST_F(TableTouchTest, SelectingShowsTargetsAndATouchOnATargetMoves) {
    Piece* knight = game.Put(KNIGHT, 0, {1, 1});
    game.targets[knight] = {{3, 2}, {3, 0}};
    Touch({1, 1});
    EXPECT_EQ(table.selected, knight);
    EXPECT_TRUE(SelectMarkerOn({1, 1}));
    EXPECT_EQ(ShownSquares(table.MARKER_moves), (std::vector<Vec2i>{{3, 2}, {3, 0}}));

    Touch({3, 0});
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].first, knight);
    EXPECT_EQ(game.moves[0].second, (Vec2i{3, 0}));
}

TEST_F(TableTouchTest, TouchingTheSelectionAgainDeselectsAndAnotherPieceTakesOver) {
    Piece* a = game.Put(PAWN, 0, {1, 1});
    Piece* b = game.Put(PAWN, 0, {1, 4});
    game.targets[a] = {{2, 1}};
    game.targets[b] = {{2, 4}};
    Touch({1, 1});
    Touch({1, 1});
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_FALSE(table.MARKER_select->active);
    EXPECT_TRUE(table.MARKER_moves.usedMarkers.empty());

    Touch({1, 1});
    Touch({1, 4});  // not a target of a: the touch is handled again and selects b
    EXPECT_EQ(table.selected, b);
    EXPECT_EQ(ShownSquares(table.MARKER_moves), (std::vector<Vec2i>{{2, 4}}));
    EXPECT_TRUE(game.moves.empty());
}

TEST_F(TableTouchTest, AnOpponentPieceIsPreviewedThenHiddenWithoutBeingSelected) {
    Piece* enemy = game.Put(SPY, 1, {7, 3});
    // Side 1 may not move, so its piece can be looked at but not selected: the table keeps it in
    // movesPreview and selected stays null.
    game.movable[1] = false;
    game.targets[enemy] = {{6, 3}};
    Touch({7, 3});
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_EQ(table.movesPreview, enemy);
    EXPECT_EQ(ShownSquares(table.MARKER_moves), (std::vector<Vec2i>{{6, 3}}));
    Touch({7, 3});
    EXPECT_EQ(table.movesPreview, nullptr);
    EXPECT_TRUE(table.MARKER_moves.usedMarkers.empty());
    EXPECT_FALSE(table.MARKER_select->active);
}

TEST_F(TableTouchTest, PieceWithoutTargetsIsNotSelectedAndTouchesOffTheBoardAreIgnored) {
    game.Put(FORTRESS, 0, {0, 0});
    Touch({0, 0});
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_FALSE(table.MARKER_select->active);
    table.OnTouch({9.5f, 2, 0});
    // -1.5 becomes -1 when cast to int; a value such as -0.5 would become 0, which is a square on
    // the board.
    table.OnTouch({-1.5f, 2, 0});
    EXPECT_TRUE(game.moves.empty());
}

TEST_F(TableTouchTest, AnExclusionListForbidsItsSquaresAndAllowsEveryOther) {
    Piece* piece = game.Put(SAMURAI, 0, {4, 4});
    // A leading {-1, -1} turns the list around: the squares after it are forbidden and the others
    // allowed. Here {5, 5} is refused and keeps the selection, while {8, 1}, which is not listed,
    // is a move.
    game.targets[piece] = {{-1, -1}, {5, 5}};
    Touch({4, 4});
    ASSERT_EQ(table.selected, piece);
    Touch({5, 5});
    EXPECT_TRUE(game.moves.empty());
    EXPECT_EQ(table.selected, piece);
    Touch({8, 1});
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].second, (Vec2i{8, 1}));
}

TEST_F(TableTouchTest, ATouchTheRulesRefuseAsksThemWhyAndMarksWhatTheyName) {
    using Asked = std::vector<std::pair<const Piece*, Vec2i>>;
    Piece* knight = game.Put(KNIGHT, 0, {1, 1});
    Piece* pawn = game.Put(PAWN, 0, {1, 4});
    Piece* enemy = game.Put(PAWN, 1, {6, 6});
    game.targets[knight] = {{3, 2}};
    game.targets[pawn] = {{2, 4}};
    game.targets[enemy] = {{5, 6}};
    game.refusal = Refusal(RefusalReason::PINNED);
    // The square in at is marked first, then the square of each detail's cell, so {5, 5} and {8,
    // 1, 0} give markers on {5, 5} and {8, 1}.
    game.refusal.at = {5, 5};
    game.refusal.details = {{CANNON, 1, {8, 1, 0}}};

    // An empty square the knight may not go to: asked, marked, the selection dropped.
    Touch({1, 1});
    Touch({5, 5});
    EXPECT_EQ(game.asked, (Asked{{knight, {5, 5}}}));
    EXPECT_EQ(ShownSquares(table.MARKER_refused), (std::vector<Vec2i>{{5, 5}, {8, 1}}));
    EXPECT_EQ(table.selected, nullptr);
    // Another piece of its side is simply selected instead.
    game.asked.clear();
    Touch({1, 1});
    Touch({1, 4});
    EXPECT_TRUE(game.asked.empty());
    EXPECT_EQ(table.selected, pawn);
    // A piece with no target at all says why it has no turn.
    Touch({1, 4});
    // The touch above dropped the pawn. With its list now empty the next touch cannot select it,
    // and the question carries {-1, -1} because no target square is involved.
    game.targets[pawn].clear();
    Touch({1, 4});
    EXPECT_EQ(game.asked, (Asked{{pawn, {-1, -1}}}));
    // A target of a piece the player may not move now (previewed) says why it is not played.
    game.asked.clear();
    // Side 1 is barred from moving, so touching the enemy gives a preview. A touch on a previewed
    // target is then a refused turn, and it ends the preview.
    game.movable = {true, false};
    Touch({6, 6});
    ASSERT_EQ(table.movesPreview, enemy);
    Touch({5, 6});
    EXPECT_EQ(game.asked, (Asked{{enemy, {5, 6}}}));
    EXPECT_EQ(table.movesPreview, nullptr);
    EXPECT_TRUE(game.moves.empty());
    // A turn the rules allow asks nothing.
    game.asked.clear();
    Touch({1, 1});
    Touch({3, 2});
    EXPECT_TRUE(game.asked.empty());
    EXPECT_EQ(game.moves.size(), 1u);
}

TEST_F(TableTouchTest, AnExcludedSquareSaysWhyAndKeepsTheSelection) {
    Piece* piece = game.Put(SAMURAI, 0, {4, 4});
    game.targets[piece] = {{-1, -1}, {5, 5}};
    game.refusal = Refusal(RefusalReason::TOWER_FULL);
    game.refusal.at = {5, 5};
    Touch({4, 4});
    Touch({5, 5});
    // Asked once, as for a square outside an ordinary target list, but here the selection is kept.
    EXPECT_EQ(game.asked.size(), 1u);
    EXPECT_EQ(ShownSquares(table.MARKER_refused), (std::vector<Vec2i>{{5, 5}}));
    EXPECT_EQ(table.selected, piece);
}

TEST_F(TableTouchTest, ReplayTouchesOnlyInspect) {
    // In this mode the touch shows targets without setting selected, so the later touch on a
    // target makes no move and just clears the markers.
    game.mode = REPLAY;
    Piece* piece = game.Put(ARCHER, 1, {6, 6});
    game.targets[piece] = {{5, 6}};
    table.showMoves = false;  // a replay shows the targets anyway
    Touch({6, 6});
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_EQ(ShownSquares(table.MARKER_moves), (std::vector<Vec2i>{{5, 6}}));
    Touch({5, 6});
    EXPECT_TRUE(game.moves.empty());
    EXPECT_TRUE(table.MARKER_moves.usedMarkers.empty());

    game.autoPlay = true;
    Touch({6, 6});
    EXPECT_TRUE(table.MARKER_moves.usedMarkers.empty());
}

TEST_F(TableTouchTest, ReservePicksShowSpawnSquaresAndGoBackWhenDropped) {
    Piece* pawn = game.InReserve(PAWN, 0);
    game.spawnSquares = {{0, 3}, {1, 3}};
    // SelectPiece takes the pawn out of the reserve and the spawn squares serve as its targets, so
    // a touch on one of them places it through MovePiece.
    EXPECT_TRUE(table.SpawnPiece(0, 1));
    EXPECT_EQ(table.selected, pawn);
    EXPECT_EQ(ShownSquares(table.MARKER_moves), game.spawnSquares);
    Touch({1, 3});
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].first, pawn);

    // A second pick while a reserve piece is selected puts it back and selects nothing.
    EXPECT_FALSE(table.SpawnPiece(0, 1));
    EXPECT_EQ(table.selected, nullptr);
    // The recorded move placed nothing, so the pawn is still off the board and goes back through
    // CancelSpawn. That refills the reserve, and element 1 can be picked again below.
    EXPECT_EQ(game.cancelled, (std::vector<Piece*>{pawn}));
    EXPECT_TRUE(table.MARKER_moves.usedMarkers.empty());

    // Deselecting a reserve piece returns it as well.
    EXPECT_TRUE(table.SpawnPiece(0, 1));
    EXPECT_TRUE(table.Deselect());
    EXPECT_EQ(game.cancelled.size(), 2u);
}

TEST_F(TableTouchTest, OnlyAnUnplacedReservePickGoesBackToTheReserve) {
    // A board pawn that leaves the board with its move (promoted away) stays out of the reserve.
    Piece* pawn = game.Put(PAWN, 0, {7, 2});
    game.targets[pawn] = {{8, 2}};
    Touch({7, 2});
    ASSERT_EQ(table.selected, pawn);
    Touch({8, 2});
    // MovePiece left the pawn in its tower, so the test removes it. Being off the board is not
    // enough to be returned: this piece was never picked from the reserve.
    game.Lift(pawn);
    EXPECT_TRUE(table.Deselect());
    EXPECT_TRUE(game.cancelled.empty());

    // A reserve piece that was placed stays on the board, whether the hand-over drops the
    // selection or a reserve button is pressed next.
    Piece* spy = game.InReserve(SPY, 0);
    game.spawnSquares = {{0, 3}};
    // Two passes over the same placement: false ends it with Deselect, true with a press on the
    // reserve button.
    for (bool byButton : {false, true}) {
        ASSERT_TRUE(table.SpawnPiece(0, 1));
        Touch({0, 3});
        game.reserve[0].clear();
        // Being on the board is what separates this spy from a pick that is still unplaced and
        // would be cancelled.
        game.Land(spy, {0, 3});
        // Deselect reports true for the dropped selection; the button press reports false because
        // it picks nothing new. The expected result is therefore !byButton.
        EXPECT_EQ(byButton ? table.SpawnPiece(0, 1) : table.Deselect(), !byButton);
        EXPECT_TRUE(game.cancelled.empty()) << byButton;
        EXPECT_EQ(table.selected, nullptr);
        game.Lift(spy);
        game.reserve[0] = {spy};
    }
}

TEST_F(TableTouchTest, ReservePickRefusals) {
    Piece* pawn = game.InReserve(PAWN, 0);
    game.spawnSquares = {};
    EXPECT_FALSE(table.SpawnPiece(0, 1));  // no spawn square: straight back to the reserve
    EXPECT_EQ(game.cancelled, (std::vector<Piece*>{pawn}));
    EXPECT_EQ(table.selected, nullptr);

    // The list now allows squares again, so the next two refusals come from the missing element
    // and from canSpawn.
    game.spawnSquares = {{-1, -1}, {0, 0}};
    EXPECT_FALSE(table.SpawnPiece(0, 2));  // no such element
    game.canSpawn = false;
    EXPECT_FALSE(table.SpawnPiece(0, 1));
    EXPECT_EQ(game.reserve[0].size(), 1u);

    game.canSpawn = true;
    EXPECT_TRUE(table.SpawnPiece(0, 1));  // an exclusion list shows no markers
    EXPECT_TRUE(table.MARKER_moves.usedMarkers.empty());
}

TEST_F(TableTouchTest, TheKingThatMustBePlacedCannotBeDeselected) {
    Piece* king = game.InReserve(KING, 1);
    game.spawnSquares = {{7, 4}};
    // CanDeselect now answers false for this king, and Deselect has to return false and leave the
    // selection and the reserve as they are.
    game.undeselectable = king;
    ASSERT_TRUE(table.SpawnPiece(1, 1));
    EXPECT_FALSE(table.Deselect());
    Touch({0, 0});  // neither a target nor deselectable: nothing happens
    EXPECT_EQ(table.selected, king);
    EXPECT_TRUE(game.cancelled.empty());
}

TEST_F(TableTouchTest, MovablePiecesTipTogglesAndATouchHidesIt) {
    Piece* a = game.Put(PAWN, 0, {1, 1});
    Piece* b = game.Put(PAWN, 0, {1, 2});
    // The tip marks the squares these pieces stand on, not their targets; with an empty list
    // ShowMoves leaves the tip off.
    game.movablePieces = {a, b};
    table.ShowMoves();
    EXPECT_TRUE(table.tipsOn);
    EXPECT_EQ(ShownSquares(table.MARKER_moves), (std::vector<Vec2i>{{1, 1}, {1, 2}}));
    table.ShowMoves();
    EXPECT_FALSE(table.tipsOn);
    EXPECT_TRUE(table.MARKER_moves.usedMarkers.empty());

    table.ShowMoves();
    Touch({5, 5});
    EXPECT_FALSE(table.tipsOn);
    game.movablePieces.clear();
    table.ShowMoves();
    EXPECT_FALSE(table.tipsOn);
}

TEST_F(TableTouchTest, TowerTextListsTheTowerFromTheBottom) {
    game.Put(PAWN, 0, {4, 2});
    game.Put(PAWN, 1, {4, 2});
    // For {x, y}, y gives the letter, x + 1 the number, and the height counted from 1 follows the
    // slash. In {4, 2}, y = 2 is C and x = 4 is 5, so the lower pawn reads C5/1 and the upper
    // C5/2. Two spaces separate the pieces.
    EXPECT_EQ(table.StackText({4, 2}), "<sprite=1> C5/1  <sprite=15> C5/2");
    EXPECT_EQ(table.StackText({0, 0}), "");
    game.Put(KING, 1, {8, 8});
    EXPECT_EQ(table.StackText({8, 8}), "<sprite=14> I9/1");
}

TEST_F(TableTouchTest, LastMoveMarkers) {
    table.ShowLastMove({1, 2}, {3, 4});
    EXPECT_EQ(MarkerSquare(table.MARKERS_lastMove[1]), (Vec2i{3, 4}));
    // A second square of {-1, -1} means there is just one square to mark, so the marker left on
    // {3, 4} by the call before has to be hidden.
    table.ShowLastMove({5, 5}, {-1, -1});
    EXPECT_TRUE(table.MARKERS_lastMove[0]->active);
    EXPECT_EQ(MarkerSquare(table.MARKERS_lastMove[0]), (Vec2i{5, 5}));
    EXPECT_FALSE(table.MARKERS_lastMove[1]->active);
    table.HideLastMove();
    EXPECT_FALSE(table.MARKERS_lastMove[0]->active);
}

TEST_F(TableTouchTest, TargetMarkersShowAnEmptySquareAStackAndACaptureEachInItsOwnWay) {
    const MarkerStyle look{"dot", {0, 1, 0, 1}, 1, "ring", "corners", {1, 0, 0, 1}};
    table.MARKER_moves.SetStyle(look);
    Piece* rook = game.Put(CANNON, 0, {1, 1});
    game.Put(PAWN, 0, {1, 3});
    game.Put(PAWN, 1, {3, 1});
    // One target of each kind: empty, held by its own side, held by the other side. drawn(0) to
    // drawn(2) follow this order.
    game.targets[rook] = {{1, 2}, {1, 3}, {3, 1}};
    Touch({1, 1});
    const auto drawn = [this](size_t i) {
        return table.MARKER_moves.usedMarkers[i]->Child(0)->image;
    };
    ASSERT_EQ(table.MARKER_moves.usedMarkers.size(), 3u);
    EXPECT_EQ(drawn(0)->picture, "dot");
    EXPECT_EQ(drawn(1)->picture, "ring") << "onto its own pawn: a stack";
    EXPECT_EQ(drawn(2)->picture, "corners") << "onto the other side's pawn: a capture";
    EXPECT_EQ(drawn(2)->tint, look.captureTint);
    // A new look restyles the shown markers as they stand.
    MarkerStyle next = look;
    next.capturePicture = "triangles";
    table.MARKER_moves.SetStyle(next);
    EXPECT_EQ(drawn(1)->picture, "ring");
    EXPECT_EQ(drawn(2)->picture, "triangles");
    // The same pool, reused for an empty square, draws a dot again.
    game.targets[rook] = {{3, 1}, {1, 2}};
    // The rook is still selected, so the first touch drops it and the second selects it again with
    // the new list.
    Touch({1, 1});
    Touch({1, 1});
    EXPECT_EQ(drawn(1)->picture, "dot");
    // The movable-pieces tip marks the pieces themselves: around them, as a stack.
    game.movablePieces = {rook};
    table.ShowMoves();
    ASSERT_TRUE(table.tipsOn);
    EXPECT_EQ(drawn(0)->picture, "ring");
}

TEST(MarkersTest, PoolGrowsOnDemandAndReusesItsMarkersInOrder) {
    Node pool{"pool"};
    MarkerStyle dot;
    dot.picture = "marker/dot";
    Markers markers(&pool, dot, 0);
    markers.Show(std::vector<Vec2i>{{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(pool.ChildCount(), 3u);
    markers.Show(std::vector<Vec2i>{{5, 6}});
    // Three markers already exist, so showing one square creates none, and the two that are left
    // over are hidden, not removed.
    EXPECT_EQ(pool.ChildCount(), 3u);
    ASSERT_EQ(markers.usedMarkers.size(), 1u);
    EXPECT_EQ(markers.usedMarkers[0], pool.Child(0));
    EXPECT_EQ(MarkerSquare(pool.Child(0)), (Vec2i{5, 6}));
    EXPECT_FALSE(pool.Child(1)->active);
    markers.Hide();
    EXPECT_TRUE(markers.usedMarkers.empty());
    EXPECT_EQ(pool.Child(0)->localPosition, (Vec3{0, 0, 0}));
    EXPECT_FALSE(pool.Child(0)->active);
}

}  // namespace
}  // namespace stackmate
