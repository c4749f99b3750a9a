#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ai/master/move.h"
#include "ai/master/search.h"

namespace stackmate::master {

// The text forms of the search's results, shared by `analyse`, `engine` and the hint:
// a turn is "move:FX,FY,FT-TX,TY,TT" or "drop:KIND@X,Y,T" (the legal-turn lines without spaces:
// squares and tiers from 0, TT and T the landing tier), an info line is
// "info depth D score S nodes N nps X pv TURN ..." with S either a number or "mate N" (with
// "multipv K" after "info" for a line of a search of several).
std::string FormatTurn(const Move& move);
// Reads a turn; false when the text is not one. The landing tier is read but not checked (the
// caller matches the move against the legal ones).
bool ParseTurn(std::string_view text, Move& move);
std::string FormatScore(int score);
// A searched turn of `side` in the move log's notation (pictures as tags, the language's
// words); PlainNotation of it is the text `battle --turns` prints.
std::string TurnLogNotation(const Move& move, int side);
// The same as plain text, and a line of turns (the sides taking turns from `side`) joined by
// blanks.
std::string PlainTurn(const Move& move, int side);
std::string PlainLine(const std::vector<Move>& line, int side);
std::string FormatInfo(const SearchInfo& info);

}  // namespace stackmate::master
