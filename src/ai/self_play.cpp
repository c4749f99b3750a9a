/*
 * Deals both sides their opening pieces from one piece set, then lets the search choose and the
 * board apply one decision after another. The constructor has to place the pieces and fill the
 * reserves before it refreshes the board's statistics, and Play goes on from that state. Each
 * applied decision is recorded in plies with its search time, and the latest turns are handed to
 * the next search. owned_ holds the pieces, while plies keeps plain pointers that stay valid only
 * as long as this object.
 */
#include "ai/self_play.h"

#include <chrono>

namespace stackmate {
namespace {
// The opening formation of one side, back row first (kinds by column).
constexpr PIECE_TYPE BACK_ROW[9] = {FORTRESS, KNIGHT, CANNON, SPY,     KING,
                                    SAMURAI,  CANNON, KNIGHT, FORTRESS};
constexpr PIECE_TYPE MIDDLE_ROW[9] = {
    ARCHER,        MUSKETEER, MAJOR_GENERAL, LIEUTENANT_GENERAL, GENERAL, LIEUTENANT_GENERAL,
    MAJOR_GENERAL, MUSKETEER, ARCHER};
}  // namespace

SelfPlay::SelfPlay(const PatternTable& patterns, const PieceSet& set) : patterns_(patterns) {
    std::array<UnassignedPieces, 2> reserves;
    for (int owner = 0; owner < 2; ++owner) {
        std::array<int, RESERVE_KINDS> left{};
        for (int k = 0; k < RESERVE_KINDS; ++k)
            left[k] = set[k];
        // Draws one piece from this side's stock, or gives null when the kind has run out, which
        // leaves the square empty. Ids start at 1 and run on across both sides.
        auto take = [&](PIECE_TYPE type) -> Piece* {
            if (left[type] <= 0) return nullptr;
            --left[type];
            owned_.push_back(std::make_unique<Piece>());
            Piece* p = owned_.back().get();
            p->type = type;
            p->owner = owner;
            p->id = static_cast<int>(owned_.size());
            return p;
        };
        const int back = owner == 0 ? 0 : 8, middle = owner == 0 ? 1 : 7,
                  front = owner == 0 ? 2 : 6;
        for (int y = 0; y < 9; ++y) {
            if (Piece* p = take(BACK_ROW[y])) board.table.AddPiece(p, back, y, 0);
            if (Piece* p = take(MIDDLE_ROW[y])) board.table.AddPiece(p, middle, y, 0);
            // Column 8 gets no pawn: 9 + 9 + 8 pieces make the 26 of a full formation.
            if (y < 8)
                if (Piece* p = take(PAWN)) board.table.AddPiece(p, front, y, 0);
        }
        for (int k = 1; k < RESERVE_KINDS; ++k)
            while (Piece* p = take(static_cast<PIECE_TYPE>(k)))
                reserves[owner].Add(p);
    }
    board.spawnablePieces = reserves;
    board.UpdateBoardStats();
}

void SelfPlay::Play(int count, int levelWhite, int levelBlack) {
    int side = 0;
    std::vector<PlayerTurns> recent;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const AI2::MoveParams params(side, side == 0 ? levelWhite : levelBlack, 0, board, recent,
                                     AI2::MAX_SCORE_VALUE, false);
        const std::optional<PlannedMove> best = ai_.BestDepthMove(params);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!best) break;
        // A choice the board refuses ends the game rather than being recorded as played.
        if (best->moveType == PlannedMove::RESERVE) {
            // The board's own reserve piece is looked up by type, so that one is spawned and
            // recorded.
            Piece* piece = board.spawnablePieces[side].GetByType(best->piece->type);
            if (!board.SpawnPiece(piece, best->position)) break;
            plies.push_back({piece, best->position, best->position, best->moveType, ms});
        } else {
            const Vec2i from = best->origin;
            bool applied = false;
            board.MovePiece(best->piece, from, board.table.GetTowerTier(from.x, from.y),
                            best->position, &applied);
            if (!applied) break;
            plies.push_back({best->piece, from, best->position, best->moveType, ms});
        }
        // Early in the game there are fewer turns than RECENT_TURNS, and the minimum keeps the
        // start iterator inside the list. This local hides the parameter of the same name inside
        // the loop body only.
        const size_t count = std::min<size_t>(RECENT_TURNS, board.turns.size());
        recent.assign(board.turns.end() - static_cast<std::ptrdiff_t>(count), board.turns.end());
        side = (side + 1) % 2;
    }
}

}  // namespace stackmate
