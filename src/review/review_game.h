#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/master/review.h"
#include "game/replay_file.h"
#include "rules/authored_data.h"

namespace stackmate {

class GameManager;

// A stored game played again on a game controller of its own, kept as the positions a review
// searches. The controller owns the pieces and the pattern table the positions point to, so it
// lives as long as they do.
struct ReviewGame {
    std::unique_ptr<GameManager> game;
    master::ReviewInput input;
    // Each turn's notation as the move log writes it (picture tags, the language's words).
    std::vector<std::string> notation;

    ReviewGame();
    ~ReviewGame();
    ReviewGame(ReviewGame&&) noexcept;
    ReviewGame& operator=(ReviewGame&&) noexcept;
};

// The position `game` stands in now, with the turns its live rules allow the side to move (none
// when the game has ended), as a review or an analysis searches it.
master::ReviewPosition CurrentPosition(GameManager& game);

// Plays the turns of `file` (read from `source`, which error messages name) from its starting
// formations, through the game's own move entry, and keeps the position before every turn and
// the one after the last. False, with `error` as "SOURCE:LINE: what is wrong", for a formation
// entry that cannot stand or a turn the rules do not allow where it is played. The settings of
// the next game are left as they were.
bool LoadReviewGame(const ReplayFile& file, const std::string& source, const AuthoredRules& rules,
                    ReviewGame& out, std::string& error);

}  // namespace stackmate
