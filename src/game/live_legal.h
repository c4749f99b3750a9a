#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/piece_type.h"
#include "rules/rules_constants.h"

namespace stackmate {

// A position for listing legal turns with the live forms of the rules.
struct LiveLegalPosition {
    struct PieceAt {
        int type = 0, owner = 0, x = 0, y = 0, tier = 0;
    };
    PatternTable patterns{};
    int formatType = 0;
    int side = 0;                 // the side to move
    std::vector<PieceAt> pieces;  // in file order, each tower from tier 0 up
    // Reserve pieces per side and kind (KING .. GENERAL; the king is never in a reserve).
    std::array<std::array<int, RESERVE_KINDS>, 2> reserve{};
};

// The legal turns of the side to move, computed by a controller of its own (no scene, no
// engine) set up as a two-person game from formations: the sorted, distinct
// "move FX FY FT TX TY TIER" and "drop KIND X Y TIER" lines, then "check N" (attacks on the
// side's king) and "total N".
std::vector<std::string> LiveLegalTurnLines(const LiveLegalPosition& position);

}  // namespace stackmate
