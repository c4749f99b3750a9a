// The one notation of turns: the move log, the tower text, the tutor's tips and the terminal's
// plain form, with the English messages the game ships.
#include <gtest/gtest.h>

#include "ai/planned_move.h"
#include "rules/player_turns.h"
#include "rules/turn_lines.h"
#include "settings/language.h"
#include "settings/turn_notation.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

Piece MakePiece(PIECE_TYPE type, int owner) {
    Piece piece;
    piece.type = type;
    piece.owner = owner;
    return piece;
}

class NotationTest : public test::HeadlessTest {
  protected:
    NotationTest() { Language::Create().LoadLanguage(0); }
};

TEST_F(NotationTest, EveryKindOfTurnReadsTheSameWayInTheLogAndOnATerminal) {
    Piece knight = MakePiece(KNIGHT, 0);
    Piece pawn = MakePiece(PAWN, 1);
    Piece general = MakePiece(GENERAL, 1);
    const struct {
        const char* what;
        PlayerTurns turn;
        const char* log;
        const char* plain;
    } cases[] = {
        {"drop on the ground",
         {NEW_PIECE, &knight, {3, 1, 0}, {}, nullptr, nullptr},
         "<sprite=7> *B4/1",
         "KNIGHT:0 *B4/1"},
        {"drop on top of a tower",
         {NEW_PIECE, &general, {8, 8, 2}, {}, nullptr, nullptr},
         "<sprite=26> *I9/3",
         "GENERAL:1 *I9/3"},
        {"plain move",
         {MOVE, &knight, {2, 1, 1}, {3, 1, 0}, nullptr, nullptr},
         "<sprite=7> B3/2-B4/1",
         "KNIGHT:0 B3/2-B4/1"},
        {"stack on an own tower",
         {MOVE, &pawn, {6, 0, 0}, {5, 0, 1}, nullptr, nullptr},
         "<sprite=15> A7/1-A6/2",
         "PAWN:1 A7/1-A6/2"},
        {"capture on the middle tier",
         {CAPTURE, &knight, {2, 1, 1}, {4, 2, 1}, &pawn, nullptr},
         "<sprite=7> B3/2-C5/2 x<sprite=15>",
         "KNIGHT:0 B3/2-C5/2 xPAWN:1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Move2String(c.turn), c.log) << c.what;
        EXPECT_EQ(PlainNotation(Move2String(c.turn)), c.plain) << c.what;
    }
    EXPECT_EQ(SquareName({0, 0}), "A1");
    EXPECT_EQ(SquareName({8, 4}), "E9");
}

TEST_F(NotationTest, TipsNameTheSquaresAndTiersAsTheLogDoes) {
    Piece knight = MakePiece(KNIGHT, 0);
    EXPECT_EQ(TipText(knight, PlannedMove::PLAIN, {2, 1}, 1, {3, 1}, 0),
              "Tip: move <sprite=7> B3/2-B4/1");
    EXPECT_EQ(TipText(knight, PlannedMove::RESERVE, {3, 1}, 0, {3, 1}, 2),
              "Tip: drop <sprite=7> *B4/3");
}

TEST_F(NotationTest, ATipLandsWhereTheMoveWill) {
    Piece mover = MakePiece(SAMURAI, 0);
    Piece own = MakePiece(PAWN, 0);
    Piece enemy = MakePiece(PAWN, 1);
    const struct {
        const char* what;
        std::vector<Piece*> target;
        int moveType;
        int landing;
    } cases[] = {
        {"empty square", {}, PlannedMove::PLAIN, 0},
        {"own tower of one: on top", {&own}, PlannedMove::PLAIN, 1},
        {"lone enemy: its tier", {&enemy}, PlannedMove::CAPTURE, 0},
        {"enemy on a tower of two: its tier", {&own, &enemy}, PlannedMove::CHECK, 1},
        {"drop on an enemy piece covers it", {&enemy}, PlannedMove::RESERVE, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TipLandingTier(c.target, mover, c.moveType), c.landing) << c.what;
}

}  // namespace
}  // namespace stackmate
