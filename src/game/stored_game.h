#pragma once

#include <string>

#include "game/game_manager.h"
#include "rules/authored_data.h"
#include "rules/vec.h"
#include "settings/game_settings.h"

namespace stackmate {

struct ReplayFile;

// A stored game set up again on a controller of its own; the controller reads its settings
// from `choices` (never the next game's), so neither is moved.
struct StoredGame {
    GameChoices choices;
    GameManager game{GameManager::Standalone{}};
};

// Puts the starting formations of the replay `file` (read from `source`) down on `game`. False
// with `error` as "FILE:LINE: this piece cannot stand there" at the first entry that cannot
// stand where it is; the pieces already put down stay (the caller returns them).
bool PlaceStoredFormations(GameManager& game, const ReplayFile& file, const std::string& source,
                           std::string& error);

// Sets `out` up at the starting formations of the replay `file` (read from `source`): two
// people, no clocks, the file's rule format, no scene. False with `error` as "FILE:LINE: what"
// for a board that is not the one of the file's rule format, a formation entry that cannot
// stand where it is, or a side without a king.
bool StartStoredGame(const ReplayFile& file, const std::string& source, const AuthoredRules& rules,
                     StoredGame& out, std::string& error);

// Plays one turn for the side to move through the controller's move entry, only when the
// controller's one test of a turn (GameManager::IsLegalNow) allows it now. A drop takes the
// first reserve piece of `type` onto `to`; a move takes the top piece of `from`. False, with
// nothing changed, when the turn is not legal or not applied.
bool PlayTurnIfLegal(GameManager& game, bool drop, int type, Vec2i from, Vec2i to);

// Plays every turn of the replay `file` (read from `source`) from its starting formations on a
// controller of its own (StartStoredGame). False with `error` as "FILE:LINE: what": "illegal
// turn" at the first turn the rules do not allow there (or that comes after the end of the
// game), or the error of StartStoredGame.
bool CheckStoredTurns(const ReplayFile& file, const std::string& source, const AuthoredRules& rules,
                      std::string& error);

}  // namespace stackmate
