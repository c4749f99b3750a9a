#pragma once

// A random position (random_position.h) as a board copy, and every turn a test may ask about
// in it.
#include <memory>
#include <vector>

#include "rules/board_view.h"
#include "rules/refusal.h"
#include "support/random_position.h"

namespace stackmate::test {

// The board copy of `p` under `rules` (kept alive by the caller), recomputed; its pieces and
// both reserves are owned by `owned`.
inline BoardView BuildView(const RandomPosition& p, int format, const RulePatterns& rules,
                           std::vector<std::unique_ptr<Piece>>& owned) {
    BoardView view(p.tiles, format, &rules);
    auto make = [&owned](int type, int owner) {
        owned.push_back(std::make_unique<Piece>());
        Piece* piece = owned.back().get();
        piece->type = static_cast<PIECE_TYPE>(type);
        piece->owner = owner;
        piece->id = static_cast<int>(owned.size());
        return piece;
    };
    for (const RandomPiece& q : p.pieces)
        view.table.AddPiece(make(q.type, q.owner), q.x, q.y, q.tier);
    for (int side = 0; side < 2; ++side)
        for (int kind = 1; kind < RESERVE_KINDS; ++kind)
            for (int n = 0; n < p.reserve[side][kind]; ++n)
                view.spawnablePieces[side].Add(make(kind, side));
    view.UpdateBoardStats();
    return view;
}

// Every move of a top piece of either side to every square, and every drop of every kind by
// either side to every square.
inline std::vector<TurnQuery> AllTurns(const Board& board) {
    std::vector<TurnQuery> turns;
    for (int fx = 0; fx < board.tiles; ++fx)
        for (int fy = 0; fy < board.tiles; ++fy)
            if (board.IsPiece(fx, fy))
                for (int x = 0; x < board.tiles; ++x)
                    for (int y = 0; y < board.tiles; ++y)
                        turns.push_back(TurnQuery::Move({fx, fy}, {x, y}));
    for (int owner = 0; owner < 2; ++owner)
        for (int kind = 0; kind < GetPiecesTypes(); ++kind)
            for (int x = 0; x < board.tiles; ++x)
                for (int y = 0; y < board.tiles; ++y)
                    turns.push_back(TurnQuery::Drop(static_cast<PIECE_TYPE>(kind), owner, {x, y}));
    return turns;
}

}  // namespace stackmate::test
