#pragma once

#include <memory>
#include <vector>

#include "ai/ai2.h"
#include "rules/board_view.h"
#include "rules/piece_set.h"

namespace stackmate {

// A computer-against-computer game on a board copy alone (no game controller): a fixed opening
// formation of 26 pieces a side from the piece set, the rest in the reserves, and the search of
// both sides applied with the board view's own moves and drops. Used to measure the search and
// to check that a seeded game repeats.
class SelfPlay {
  public:
    struct Ply {
        Piece* piece;
        Vec2i from, to;
        int moveType;
        double thinkMs;
    };

    SelfPlay(const PatternTable& patterns, const PieceSet& set);
    SelfPlay(const SelfPlay&) = delete;
    SelfPlay& operator=(const SelfPlay&) = delete;

    // Plays up to `plies` decisions with the given levels (3 for both: the third generation);
    // stops early when the side to move has no candidate.
    void Play(int plies, int levelWhite, int levelBlack);

  private:
    RulePatterns patterns_;

  public:
    BoardView board{9, 0, &patterns_};
    std::vector<Ply> plies;

  private:
    std::vector<std::unique_ptr<Piece>> owned_;
    AI2 ai_;
};

}  // namespace stackmate
