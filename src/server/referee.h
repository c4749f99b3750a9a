#pragma once

#include <array>
#include <memory>
#include <string>

#include "online/turn_payload.h"

namespace stackmate::server {

// What the referee made of a turn.
struct RefereeVerdict {
    bool accepted = false;
    bool ended = false;  // the turn ended the game
    int winner = -1;     // when ended: 0, 1, or -1 a draw
    // When ended: "mate", "repetition", "no_moves" or "bare_material" (the archive's words).
    std::string reason;
};

// The game of one room, played on the live rules: the server asks it whether a player's turn
// may be relayed. Each room has its own.
class Referee {
  public:
    virtual ~Referee() = default;
    // A new game; a rematch of a private room keeps the starting formations.
    virtual void NewGame(bool keepFormations) = 0;
    virtual int PlayerToMove() const = 0;
    virtual bool IsEnded() const = 0;
    // Ends the game outside the rules (a concession or a time loss): no turn is taken after.
    virtual void EndGame() = 0;
    // Plays `turn` for `seat` when it is that seat's turn and the rules allow it.
    virtual RefereeVerdict Play(int seat, const TurnPayload& turn) = 0;
    virtual int TotalTurns() const = 0;
    // The game so far as a replay file (.rpl) that the game opens, with the players' names.
    virtual std::string ReplayText(const std::array<std::string, 2>& names) const = 0;
};

}  // namespace stackmate::server
