#pragma once

#include <optional>
#include <string>

#include "rules/piece.h"
#include "rules/refusal.h"
#include "rules/vec.h"

namespace stackmate {

// What the player reads of a refused turn, in the loaded language (the REFUSED_ messages):
// `mover` is the piece moved or dropped, `moverCell` where it stands (nothing for a piece from
// a reserve); the pieces are written as the notation writes them ("<sprite=7> C4/1"). Empty
// for a turn nothing refuses.
std::string RefusalText(const Refusal& refusal, const Piece& mover, std::optional<Vec3i> moverCell);

}  // namespace stackmate
