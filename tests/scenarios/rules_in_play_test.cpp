#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fps_manager.h"
#include "scenarios/game_fixture.h"
#include "scene/board_space.h"
#include "scene/piece_nodes.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "settings/language.h"

namespace stackmate::test {
namespace {

class RulesInPlay : public GameFixture {
  protected:
    // Both kings far apart in the corners, so that the other pieces decide the position.
    static std::vector<Spawn> WithKings(std::vector<Spawn> rest, Vec2i king0 = {0, 8},
                                        Vec2i king1 = {8, 8}) {
        rest.insert(rest.begin(), {Spawn{0, KING, king0}, Spawn{1, KING, king1}});
        return rest;
    }

    std::vector<Vec2i> Sorted(std::vector<Vec2i> squares) const {
        std::sort(squares.begin(), squares.end(),
                  [](Vec2i a, Vec2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return squares;
    }
};

// A knight of player 0 on (2, 2) leaps to (4, 3); what stands there decides the turn.
TEST_F(RulesInPlay, CapturesOnEveryTierAndStackingByTouches) {
    struct Case {
        const char* what;
        std::vector<Spawn> tower;  // the pieces on (4, 3), tier 0 first
        TURN_TYPE type;
        int landingTier;
    };
    const std::vector<Case> cases = {
        {"capture on tier 0", {{1, PAWN, {4, 3}}}, CAPTURE, 0},
        {"capture on tier 1", {{1, PAWN, {4, 3}}, {1, PAWN, {4, 3}}}, CAPTURE, 1},
        {"capture on tier 2, mixed tower",
         {{0, PAWN, {4, 3}}, {1, PAWN, {4, 3}}, {1, PAWN, {4, 3}}},
         CAPTURE,
         2},
        {"stack on a lone own piece", {{0, PAWN, {4, 3}}}, MOVE, 1},
        {"stack on an own tower of two", {{0, PAWN, {4, 3}}, {0, PAWN, {4, 3}}}, MOVE, 2},
    };
    StartGame({.animate = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Spawn> formation = WithKings({{0, KNIGHT, {2, 2}}});
        formation.insert(formation.end(), c.tower.begin(), c.tower.end());
        game->Restart(false);
        SetUpFormation(formation, false);
        ASSERT_EQ(game->State(), FREE_MOVES);
        const std::vector<Piece*> before = game->GetStack({4, 3});
        Piece* knight = game->GetPiece(2, 2);
        const std::array<int, 2> counts = game->PiecesCount();

        MoveByTouches({2, 2}, {4, 3});
        ASSERT_EQ(game->Turns().size(), 1u);
        const PlayerTurns& turn = game->Turns().back();
        EXPECT_EQ(turn.type, c.type);
        EXPECT_EQ(turn.destinationPos, (Vec3i{4, 3, c.landingTier}));
        EXPECT_EQ(game->Live().PositionOf(knight), (Vec3i{4, 3, c.landingTier}));
        EXPECT_EQ(game->GetPiece(4, 3), knight);
        if (c.type == CAPTURE) {
            EXPECT_EQ(turn.otherPiece, before.back());
            EXPECT_EQ(game->ContainerOf(before.back()), PieceContainer::CAPTURED);
            EXPECT_EQ(game->PiecesCount()[1], counts[1] - 1);
        }
        EXPECT_EQ(game->PiecesCount()[0], counts[0]);
        EXPECT_EQ(game->Player(), 1);
        ExpectConsistent();

        // Undo puts the tower back as it was, the captured piece on its own tier.
        game->Undo();
        EXPECT_EQ(game->GetStack({4, 3}), before);
        EXPECT_EQ(game->GetPiece(2, 2), knight);
        EXPECT_EQ(game->PiecesCount(), counts);
        EXPECT_EQ(game->State(), FREE_MOVES) << "a game from formations never reopens placing";
        EXPECT_EQ(game->Player(), 0);
        ExpectConsistent();
    }

    // A full own tower is no target: the touch changes nothing.
    game->Restart(false);
    SetUpFormation(
        WithKings({{0, KNIGHT, {2, 2}}, {0, PAWN, {4, 3}}, {0, PAWN, {4, 3}}, {0, PAWN, {4, 3}}}),
        false);
    MoveByTouches({2, 2}, {4, 3});
    EXPECT_TRUE(game->Turns().empty());
    ExpectConsistent();
}

// The knight's leap from (2, 2) to (4, 3) is sqrt(5) squares long: it takes half that in
// seconds, with the high frame rate asked for meanwhile; a drop lands at once.
TEST_F(RulesInPlay, MoveAnimationTakesHalfTheDistanceInSeconds) {
    FPSManager::Create();
    StartGame({.animate = true, .formation = WithKings({{0, KNIGHT, {2, 2}}})});
    Piece* knight = game->GetPiece(2, 2);
    Touch({2, 2});
    Touch({4, 3});
    engine.Advance(0.1);
    EXPECT_EQ(game->Live().PositionOf(knight), (Vec3i{4, 3, 0})) << "the table has the move";
    const platform::Node* node = parts.pieceNodes->NodeOf(knight);
    ASSERT_NE(node, nullptr);
    EXPECT_GT(WorldToBoard(node->localPosition).z, 2.0f) << "lifted above the other pieces";
    EXPECT_NE(SquareOf(WorldToBoard(node->localPosition)), (Vec2i{4, 3})) << "still on its way";
    engine.Advance(0.9);
    EXPECT_EQ(game->Player(), 0) << "the hand-over ran before the animation's end";
    EXPECT_EQ(engine.device->TargetFrameRate(), FPSManager::FPS_MAX)
        << "the move asks the governor";
    engine.Advance(0.2);
    EXPECT_EQ(game->Player(), 1);
    EXPECT_FALSE(game->AnimationRequest()->isHigh);
    engine.Advance(1.1);
    EXPECT_EQ(engine.device->TargetFrameRate(), FPSManager::FPS_MIN) << "a second after landing";
    EXPECT_EQ(game->Live().PositionOf(knight), (Vec3i{4, 3, 0}));
    ExpectConsistent();

    PickReserve(1, PAWN);
    Touch(parts.table->positions.front());
    EXPECT_EQ(game->Player(), 0) << "a drop hands over without waiting";
    ExpectConsistent();
}

// Player 0's king on (0, 4) is checked along the file by a cannon on top of a tower of three
// on (5, 4); a knight on (2, 3) adds a leap check.
TEST_F(RulesInPlay, DropsInCheckBlockTheRayOnlyInTheOwnZone) {
    const std::vector<Spawn> rayCheck =
        WithKings({{1, PAWN, {5, 4}}, {1, PAWN, {5, 4}}, {1, CANNON, {5, 4}}, {0, PAWN, {0, 0}}},
                  {0, 4}, {8, 0});
    StartGame({.animate = false});
    SetUpFormation(rayCheck, false);
    ASSERT_EQ(game->Live().KingAttacks(0), 1);

    PickReserve(0, KNIGHT);
    ASSERT_NE(parts.table->selected, nullptr);
    EXPECT_EQ(Sorted(parts.table->positions), (std::vector<Vec2i>{{1, 4}, {2, 4}}))
        << "only the empty squares of the line with x < 3";
    Touch({2, 4});
    engine.Advance(0.1);
    ASSERT_EQ(game->Turns().size(), 1u);
    EXPECT_EQ(game->Turns().back().type, NEW_PIECE);
    EXPECT_EQ(game->GetPiece(2, 4)->type, KNIGHT);
    EXPECT_EQ(game->Live().KingAttacks(0), 0) << "the drop blocks the ray";
    ExpectConsistent();

    // Double check: no drop at all, only king moves.
    std::vector<Spawn> doubleCheck = rayCheck;
    doubleCheck.push_back({1, KNIGHT, {2, 3}});
    game->Restart(false);
    SetUpFormation(doubleCheck, false);
    ASSERT_EQ(game->Live().KingAttacks(0), 2);
    EXPECT_FALSE(game->CanSpawn(0));
    PickReserve(0, KNIGHT);
    EXPECT_EQ(parts.table->selected, nullptr);
    EXPECT_FALSE(game->MovablePieces().empty());
    for (Piece* piece : game->MovablePieces())
        EXPECT_EQ(piece->type, KING);
    ExpectConsistent();
}

// Player 1's king in the corner (8, 0) is walled in by its own pawns; a knight leaping to
// (7, 2) checks it, and neither a piece nor a drop can answer a leap.
TEST_F(RulesInPlay, MateByTouchesEndsTheGameAndUndoReopensIt) {
    StartGame({.animate = false});
    SetUpFormation(
        WithKings({{1, PAWN, {7, 0}}, {1, PAWN, {7, 1}}, {1, PAWN, {8, 1}}, {0, KNIGHT, {5, 3}}},
                  {0, 8}, {8, 0}),
        false);
    MoveByTouches({5, 3}, {7, 2});
    EXPECT_EQ(game->State(), ENDED);
    EXPECT_EQ(MenuTitle(), Language::Message(Language::CHECK_MATE));
    EXPECT_EQ(MenuText(), Language::Message(Language::GAME_CONCLUDED1) +
                              parts.ui->GetPlayerName(0) + " " +
                              Language::Message(Language::HAS_WON));
    EXPECT_TRUE(game->HadEnded());
    ExpectConsistent();

    // Nothing moves in an ended game, not even by a direct call.
    game->MovePiece(game->GetPiece(7, 0), {6, 0}, true);
    EXPECT_EQ(game->Turns().size(), 1u);
    EXPECT_FALSE(game->IsPieceMoving());

    game->Undo();
    EXPECT_EQ(game->State(), FREE_MOVES);
    EXPECT_EQ(game->Player(), 0);
    EXPECT_EQ(game->GetPiece(5, 3)->type, KNIGHT);
    EXPECT_EQ(MenuTitle(), "") << "the end menu is hidden";
    ExpectConsistent();
    MoveByTouches({5, 3}, {7, 2});
    EXPECT_EQ(game->State(), ENDED) << "the same mate again";
}

TEST_F(RulesInPlay, DrawsByStalemateAndBareMaterial) {
    struct Case {
        const char* what;
        std::vector<Spawn> formation;
        bool hideReserves;
        Vec2i from, to;  // player 0's knight
        bool draw;
        int cause = Language::DRAW_BY_BARE_MATERIAL;  // the dialog's line under a draw
    };
    const std::vector<Case> cases = {
        // The king (6, 1) and the knight on (6, 2) cover (7, 0), (7, 1) and (8, 1) but not
        // (8, 0): player 1's lone king can neither move nor bring a piece in.
        {"stalemate",
         {{0, KING, {6, 1}}, {1, KING, {8, 0}}, {0, KNIGHT, {4, 1}}, {0, PAWN, {0, 0}}},
         true,
         {4, 1},
         {6, 2},
         true,
         Language::DRAW_BY_NO_MOVES},
        // The knight takes the pawn on (4, 3): player 1 is left with two pieces.
        {"two pieces against two",
         {{0, KING, {0, 0}},
          {1, KING, {8, 8}},
          {0, KNIGHT, {2, 2}},
          {1, PAWN, {7, 7}},
          {1, PAWN, {4, 3}}},
         true,
         {2, 2},
         {4, 3},
         true},
        {"two pieces against three",
         {{0, KING, {0, 0}},
          {1, KING, {8, 8}},
          {0, KNIGHT, {2, 2}},
          {1, PAWN, {7, 7}},
          {1, PAWN, {7, 6}},
          {1, PAWN, {4, 3}}},
         true,
         {2, 2},
         {4, 3},
         false},
        {"a reserve is material",
         {{0, KING, {0, 0}},
          {1, KING, {8, 8}},
          {0, KNIGHT, {2, 2}},
          {1, PAWN, {7, 7}},
          {1, PAWN, {4, 3}}},
         false,
         {2, 2},
         {4, 3},
         false},
    };
    StartGame({.animate = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->Restart(false);
        SetUpFormation(c.formation, c.hideReserves);
        MoveByTouches(c.from, c.to);
        ASSERT_EQ(game->Turns().size(), 1u);
        EXPECT_EQ(game->State() == ENDED, c.draw);
        EXPECT_EQ(MenuTitle(), c.draw ? Language::Message(Language::DRAW) : "");
        if (c.draw) {
            EXPECT_EQ(MenuText(), Language::Message(Language::GAME_CONCLUDED2) + "\n" +
                                      Language::Message(c.cause));
        }
        ExpectConsistent();
    }
}

TEST_F(RulesInPlay, RepetitionOfTwoMovesEachEndsInADraw) {
    StartGame({.animate = false});
    const std::vector<Spawn> kings = {{0, KING, {0, 0}}, {1, KING, {8, 8}}};
    const std::vector<std::pair<Vec2i, Vec2i>> round = {
        {{0, 0}, {0, 1}}, {{8, 8}, {8, 7}}, {{0, 1}, {0, 0}}, {{8, 7}, {8, 8}}};

    SetUpFormation(kings, false);
    for (int turn = 0; turn < 8; ++turn) {
        EXPECT_EQ(game->State(), FREE_MOVES) << "after " << turn << " turns";
        MoveByTouches(round[turn % 4].first, round[turn % 4].second);
        ExpectConsistent();
    }
    EXPECT_EQ(game->Turns().size(), 8u);
    EXPECT_EQ(game->State(), ENDED);
    EXPECT_EQ(MenuTitle(), Language::Message(Language::DRAW));

    // A drop among the eight turns breaks the repetition.
    game->Restart(false);
    SetUpFormation(kings, false);
    for (const int turn : {0, 1, 2, 3, -1, 1, 0, 3}) {
        if (turn >= 0) {
            MoveByTouches(round[turn].first, round[turn].second);
            continue;
        }
        PickReserve(0, PAWN);
        Touch({2, 5});
        engine.Advance(0.1);
    }
    EXPECT_EQ(game->Turns().size(), 8u);
    EXPECT_EQ(game->State(), FREE_MOVES);
    ExpectConsistent();
}

// A pawn of player 0 on (4, 3) steps to (5, 3): on the 8x8 board that is a promotion row.
TEST_F(RulesInPlay, PromotionOnEightTilesAndItsUndo) {
    const std::vector<Spawn> formation = {{0, KING, {0, 0}},
                                          {0, PAWN, {4, 3}},
                                          {1, KING, {7, 7}},
                                          {1, KNIGHT, {7, 0}},
                                          {1, PAWN, {6, 1}}};
    StartGame({.gameType = 1, .animate = true, .formation = formation});
    ASSERT_EQ(game->Tiles(), 8);
    ASSERT_EQ(game->State(), FREE_MOVES);
    ASSERT_EQ(game->Reserve(0).PiecesLeft(), 0) << "only the formation plays";
    ExpectConsistent();
    Piece* pawn = game->GetPiece(4, 3);

    MoveByTouches({4, 3}, {5, 3});
    ASSERT_EQ(game->Turns().size(), 1u);
    Piece* promoted = game->GetPiece(5, 3);
    ASSERT_NE(promoted, nullptr);
    EXPECT_EQ(promoted->type, PROMOTED_PAWN);
    EXPECT_EQ(promoted->owner, 0);
    EXPECT_EQ(game->Turns().back().promoted, promoted);
    EXPECT_EQ(game->ContainerOf(pawn), PieceContainer::CAPTURED);
    EXPECT_EQ(game->PiecesCount()[0], 2);
    ExpectConsistent();

    game->Undo();
    EXPECT_EQ(game->GetPiece(4, 3), pawn);
    EXPECT_EQ(game->GetPiece(5, 3), nullptr);
    EXPECT_EQ(game->ContainerOf(promoted), PieceContainer::PROMOTED);
    EXPECT_EQ(game->State(), FREE_MOVES)
        << "the fixed formation has fewer than 26 pieces: placing must not reopen";
    ExpectConsistent();

    // The pooled piece serves the next promotion; then the game goes on normally.
    MoveByTouches({4, 3}, {5, 3});
    EXPECT_EQ(game->GetPiece(5, 3), promoted);
    EXPECT_EQ(game->Player(), 1);
    EXPECT_EQ(game->State(), FREE_MOVES);
    ExpectConsistent();

    // Restart keeping the fixed formation puts it back once, not twice.
    game->Restart(true);
    EXPECT_EQ(game->PiecesCount(), (std::array<int, 2>{2, 3}));
    EXPECT_EQ(game->GetPiece(4, 3)->type, PAWN);
    ExpectConsistent();
}

TEST_F(RulesInPlay, NoPromotionOnNineTiles) {
    StartGame(
        {.animate = false, .formation = {{0, KING, {0, 0}}, {1, KING, {8, 8}}, {0, PAWN, {7, 3}}}});
    MoveByTouches({7, 3}, {8, 3});
    ASSERT_EQ(game->Turns().size(), 1u);
    EXPECT_EQ(game->GetPiece(8, 3)->type, PAWN);
    EXPECT_EQ(game->Turns().back().promoted, nullptr);
    ExpectConsistent();
}

}  // namespace
}  // namespace stackmate::test
