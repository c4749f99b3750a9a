#pragma once

#include <string>

#include "ai/master/review.h"
#include "game/position_file.h"

namespace stackmate {

// A position of a game as the puzzle format writes it: a free game with its side to move, the
// towers bottom tier first (so the text reads back tower by tower), each reserve's counts, in
// rule format `format`. The text of it is what the analysis board copies and pastes.
PositionFile PositionFileOf(const master::ReviewPosition& position, int format);

}  // namespace stackmate
