/*
 * Checks the text of a capture, a move and a drop against message patterns set by the test itself,
 * so the result does not depend on a language file.
 */
#include "settings/turn_notation.h"

#include <gtest/gtest.h>

#include "settings/language.h"

namespace stackmate {
namespace {

Piece MakePiece(PIECE_TYPE type, int owner) {
    Piece piece;
    piece.type = type;
    piece.owner = owner;
    return piece;
}

TEST(PlayerTurns, Move2StringFillsTheNotationMessages) {
    Language language;
    language.messages.assign(102, "");
    language.messages[99] = "new {0} {1}{2} t{3}";
    language.messages[100] = "{0}:{1}{2}{3}-{4}{5}{6}[{7}]";
    language.messages[101] = "x{0}";
    language.language = 0;
    Piece knight = MakePiece(KNIGHT, 1);
    Piece spy = MakePiece(SPY, 0);

    // Columns and levels count from 0 but print from 1, and rows print as letters: {6, 2, 0}
    // becomes 7C1 and {4, 2, 1} becomes 5C2.
    PlayerTurns capture(CAPTURE, &knight, {6, 2, 0}, {4, 2, 1}, &spy, nullptr);
    EXPECT_EQ(Move2String(capture), "21:7C1-5C2[x3]");
    PlayerTurns move(MOVE, &spy, {0, 8, 1}, {1, 0, 0}, nullptr, nullptr);
    EXPECT_EQ(Move2String(move), "3:1I2-2A1[ ]");
    PlayerTurns drop(NEW_PIECE, &knight, {8, 3, 2}, {}, nullptr, nullptr);
    EXPECT_EQ(Move2String(drop), "new 21 9D t3");
    drop.SetTimer(12.5f);
    EXPECT_EQ(drop.time, 12.5f);
}

}  // namespace
}  // namespace stackmate
