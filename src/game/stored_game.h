#pragma once

#include <string>

#include "rules/authored_data.h"
#include "rules/vec.h"

namespace stackmate {

class GameManager;
struct ReplayFile;

// Plays one turn for the side to move through the controller's move entry, only when the
// controller's one test of a turn (GameManager::IsLegalNow) allows it now. A drop takes the
// first reserve piece of `type` onto `to`; a move takes the top piece of `from`. False, with
// nothing changed, when the turn is not legal or not applied.
bool PlayTurnIfLegal(GameManager& game, bool drop, int type, Vec2i from, Vec2i to);

// Plays every turn of the replay `file` (read from `source`) from its starting formations on a
// controller of its own (no scene; two people, no clocks, the file's rule format). False with
// `error` as "FILE:LINE: what": "illegal turn" at the first turn the rules do not allow there
// (or that comes after the end of the game); a board that is not the one of the file's rule
// format, a formation entry that cannot stand where it is, or a side without a king.
bool CheckStoredTurns(const ReplayFile& file, const std::string& source, const AuthoredRules& rules,
                      std::string& error);

}  // namespace stackmate
