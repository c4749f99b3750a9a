/*
 * Builds eight fixed boards once per process and hands the same mutable set to every caller. The
 * constructor loads the patterns, then fills each board from its own seed by drawing squares until
 * one is allowed, so a seed gives the same board in each run. The boards point at the rules and
 * pieces held beside them, and whatever a benchmark changes in a board stays changed for the next
 * one.
 */
#pragma once

// Midgame positions shared by the benchmarks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/board_view.h"

namespace stackmate {

// Midgame positions: 26 pieces a side from the standard set, about a third of them stacked into
// towers of two and three, each side on its own half with a few pieces across the middle.
class Midgames {
  public:
    static Midgames& Get() {
        static Midgames instance;
        return instance;
    }
    std::vector<BoardView>& Views() { return views_; }

  private:
    Midgames() {
        std::string error;
        if (!LoadStandardPatterns(platform::TextResources::DefaultRoot(), patterns_, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        // Must come before the first Make, which gives each board the address of rules_ and then
        // has it compute its statistics.
        rules_.Assign(patterns_);
        for (uint32_t seed = 1; seed <= 8; ++seed)
            views_.push_back(Make(seed));
    }

    // The low bits of a generator modulo 2 to the 32 repeat in short cycles, so the lowest eight
    // are dropped before callers take remainders.
    uint32_t Next(uint32_t& state) {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }

    BoardView Make(uint32_t seed) {
        static constexpr PIECE_TYPE KINDS[] = {
            PAWN,    PAWN,      PAWN,      PAWN,          PAWN,          PAWN,
            PAWN,    PAWN,      FORTRESS,  SPY,           CAPTAIN,       CANNON,
            CANNON,  MUSKETEER, MUSKETEER, KNIGHT,        KNIGHT,        SAMURAI,
            SAMURAI, ARCHER,    ARCHER,    MAJOR_GENERAL, MAJOR_GENERAL, LIEUTENANT_GENERAL,
            GENERAL};
        BoardView view(9, 0, &rules_);
        uint32_t state = seed;
        for (int side = 0; side < 2; ++side) {
            const int kingX = side == 0 ? 0 : 8;
            Add(view, KING, side, kingX, 4);
            for (const PIECE_TYPE kind : KINDS) {
                for (;;) {
                    // Mostly on the own half, sometimes across the middle.
                    const int depth = static_cast<int>(Next(state) % 6);
                    // Depth runs from 0 to 5 from the side's own edge: for side 1 a depth of 5
                    // gives x = 3, one past the middle column 4.
                    const int x = side == 0 ? depth : 8 - depth;
                    const int y = static_cast<int>(Next(state) % 9);
                    const auto [top, tier] = view.table.GetPieceWithTier(x, y);
                    // Tiers count from 0, so a top piece on tier 2 means a full tower of three.
                    if (tier >= 2 || (top != nullptr && top->type == KING)) continue;
                    if (top != nullptr && (kind == FORTRESS || top->owner != side)) continue;
                    if (top != nullptr && Next(state) % 3 != 0) continue;  // keep most lone
                    Add(view, kind, side, x, y);
                    break;
                }
            }
        }
        view.UpdateBoardStats();
        return view;
    }

    void Add(BoardView& view, PIECE_TYPE kind, int side, int x, int y) {
        auto piece = std::make_unique<Piece>();
        piece->type = kind;
        piece->owner = side;
        view.table.AddPiece(piece.get(), x, y, view.table.GetTowerTier(x, y) + 1);
        pieces_.push_back(std::move(piece));
    }

    PatternTable patterns_;
    RulePatterns rules_;
    // Held through pointers so that a Piece keeps its address while this vector grows; the boards
    // store those addresses.
    std::vector<std::unique_ptr<Piece>> pieces_;
    std::vector<BoardView> views_;
};

}  // namespace stackmate
