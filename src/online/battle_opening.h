#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/turn_payload.h"

namespace stackmate {

// One opening of a match: the rule format, the seed of the generated formations both sides
// start from, and the turns played from there before the players take over.
struct BattleOpening {
    int format = 0;
    uint64_t seed = 0;
    std::vector<TurnPayload> turns;
};

// An opening set is a text file of one opening a line, "FORMAT SEED | TURN | TURN ..." with each
// turn as the online relay writes it ("1 FX FY TX TY" a move, "0 TYPE X Y" a drop); blank lines
// and lines starting with '#' are left out.
std::string FormatOpening(const BattleOpening& opening);
// Reads an opening set; false with `error` = "FILE:LINE: what is wrong" and `out` untouched.
bool ParseOpenings(std::string_view text, std::string_view fileName,
                   std::vector<BattleOpening>& out, std::string& error);

}  // namespace stackmate
