#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/piece_type.h"
#include "rules/refusal.h"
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
    // Still in the placement phase (the kings stand): placements only, no moves.
    bool placement = false;
};

// The legal turns of the side to move, computed by a controller of its own (no scene, no
// engine) set up as a two-person game from formations: the sorted, distinct
// "move FX FY FT TX TY TIER" and "drop KIND X Y TIER" lines, then "check N" (attacks on the
// side's king) and "total N".
std::vector<std::string> LiveLegalTurnLines(const LiveLegalPosition& position);

// How the live rules judge each turn of the side to move, over the same controller: legal
// exactly when the game's one test of a turn (GameManager::IsLegalNow) allows it, with what
// the rules say of it (GameManager::WhyRefused, reason NONE for a legal turn). A side with
// neither a move nor a drop outside the placement has finished its game: every turn is refused
// as the game being over.
std::vector<TurnJudgement> LiveTurnJudgements(const LiveLegalPosition& position,
                                              const std::vector<TurnQuery>& turns);

}  // namespace stackmate
