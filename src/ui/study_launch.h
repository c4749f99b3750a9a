#pragma once

#include <string>

#include "game/replay_file.h"

namespace stackmate {

class GameManager;
struct GameSceneParts;

// Opening a game for study. The review plays the finished game (or the replay watched) again in
// the replay mode and reviews it at once; the analysis board opens a position as a free game
// whose both sides the person plays while Master analyses. Each writes what it opens into the
// data folder ("Review/game.rpl", "Analysis/position.pzl"), sets the settings of the next game
// and loads the game scene anew; false with `error` when it cannot be written.
bool OpenReview(GameManager& game, std::string& error);
bool OpenAnalysis(const std::string& positionText, int format, std::string& error);

// The game as a replay with every stored turn: a replay being watched with its turns still to
// come, any other game with the turns played.
ReplayFile ReplayOfGame(const GameManager& game);
// The position on the board as the analysis board copies it (the puzzle format's text).
std::string PositionTextOf(GameManager& game);

// The in-game menu's "Review" and "Analyse" buttons: Review after a game has ended and while a
// replay is watched (a replay is reviewed where it stands), Analyse after the end, in a replay,
// a puzzle and build mode.
void BuildStudyButtons(GameSceneParts& parts, GameManager& game);

}  // namespace stackmate
