#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/player_turns.h"
#include "rules/vec.h"

namespace stackmate {

// A turn as the online relay carries it: a reserve piece brought onto a square
// ("0 TYPE X Y") or a board piece moved ("1 FX FY TX TY"); tiers are not sent.
struct TurnPayload {
    bool drop = false;
    int type = 0;  // the PIECE_TYPE of a drop
    Vec2i from;    // the moved piece's square
    Vec2i to;      // the target square
    friend bool operator==(const TurnPayload&, const TurnPayload&) = default;
};

// The relay payload of a recorded turn.
std::string FormatTurnPayload(const PlayerTurns& turn);
std::string FormatTurnPayload(const TurnPayload& turn);
// Reads a payload: the kind digit and exactly its integer fields; nothing for anything else.
std::optional<TurnPayload> ParseTurnPayload(std::string_view text);

}  // namespace stackmate
