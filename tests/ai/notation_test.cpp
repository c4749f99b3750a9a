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

// Checks the text written for a turn and for the tutor's advice by comparing it with literal
// strings, so a change of wording, sprite number or spacing fails here. Turns and pieces are built
// by hand without a board. Move2String writes a turn with sprite tags and PlainNotation rewrites
// that text for a terminal, while TipText, TipLandingTier and HintFor are held to the same squares
// and tiers. The pieces are locals whose addresses go into the turns, so they must outlive the
// calls that read them.
Piece MakePiece(PIECE_TYPE type, int owner) {
    Piece piece;
    piece.type = type;
    piece.owner = owner;
    return piece;
}

class NotationTest : public test::HeadlessTest {
  protected:
    // The expected tips contain English words such as "Tip: move". GoogleTest builds the fixture
    // anew for each test, so the language is loaded again whatever ran before.
    NotationTest() { Language::Create().LoadLanguage(0); }
};

TEST_F(NotationTest, EveryKindOfTurnReadsTheSameWayInTheLogAndOnATerminal) {
    Piece knight = MakePiece(KNIGHT, 0);
    Piece pawn = MakePiece(PAWN, 1);
    Piece general = MakePiece(GENERAL, 1);
    // Positions count from zero as x, y, tier: y gives the letter, x + 1 the number and tier + 1
    // the part after the slash, so {3, 1, 0} reads B4/1. The first position of a drop is the
    // square it lands on; for a move it is the origin.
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
        // The input is the finished log text, not the turn, so the sprite number alone must tell
        // kind and owner: 7 gives KNIGHT:0 and 15 gives PAWN:1.
        EXPECT_EQ(PlainNotation(Move2String(c.turn)), c.plain) << c.what;
    }
    EXPECT_EQ(SquareName({0, 0}), "A1");
    // Unequal coordinates show which axis is which: x = 8 becomes the 9 and y = 4 the E.
    EXPECT_EQ(SquareName({8, 4}), "E9");
}

TEST_F(NotationTest, TipsNameTheSquaresAndTiersAsTheLogDoes) {
    Piece knight = MakePiece(KNIGHT, 0);
    EXPECT_EQ(TipText(knight, PlannedMove::PLAIN, {2, 1}, 1, {3, 1}, 0),
              "Tip: move <sprite=7> B3/2-B4/1");
    // For a drop the origin arguments leave no trace in the text; tier 2 of the destination is
    // written as /3.
    EXPECT_EQ(TipText(knight, PlannedMove::RESERVE, {3, 1}, 0, {3, 1}, 2),
              "Tip: drop <sprite=7> *B4/3");
}

TEST_F(NotationTest, ATipLandsWhereTheMoveWill) {
    Piece mover = MakePiece(SAMURAI, 0);
    Piece own = MakePiece(PAWN, 0);
    Piece enemy = MakePiece(PAWN, 1);
    // Towers are listed from the bottom up. Taking the top piece lands on its own tier, size - 1,
    // and otherwise the mover lands on tier size: {own, enemy} gives 1 for a check, and a drop on
    // one enemy gives 1 as well.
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

// The hint writes the turn as the move log does, a capture with its mark, and names its squares.
TEST_F(NotationTest, AHintMarksItsCaptureAndNamesItsSquares) {
    Piece mover = MakePiece(SAMURAI, 0);
    Piece own = MakePiece(PAWN, 0);
    Piece enemy = MakePiece(PAWN, 1);
    const struct {
        const char* what;
        std::vector<Piece*> target;
        int moveType;
        const char* text;
        Vec2i from;
    } cases[] = {
        {"a capture",
         {&own, &enemy},
         PlannedMove::CAPTURE,
         "Tip: move <sprite=8> B3/1-C5/2 x<sprite=15>",
         {2, 1}},
        // The heuristic's candidates that take are not all marked CAPTURE: the target decides.
        {"a check that takes",
         {&enemy},
         PlannedMove::CHECK,
         "Tip: move <sprite=8> B3/1-C5/1 x<sprite=15>",
         {2, 1}},
        {"a stack", {&own}, PlannedMove::PLAIN, "Tip: move <sprite=8> B3/1-C5/2", {2, 1}},
        {"a drop", {&enemy}, PlannedMove::RESERVE, "Tip: drop <sprite=8> *C5/2", {-1, -1}},
    };
    for (const auto& c : cases) {
        // Each case gets the same origin, even the drop, whose hint must still answer {-1, -1} for
        // the square it comes from.
        PlannedMove move(&mover, {2, 1}, {4, 2}, 0);
        move.moveType = c.moveType;
        const Hint hint = HintFor(move, {2, 1}, 0, c.target);
        EXPECT_EQ(hint.text, c.text) << c.what;
        EXPECT_EQ(hint.from, c.from) << c.what;
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(hint.to, (Vec2i{4, 2})) << c.what;
    }
}

}  // namespace
}  // namespace stackmate
