// The placement plan: the king in the back two rows, then eight two-piece stacks (a pawn base
// topped by a general), three beside the king, the next ones on the third row around the king's
// column and the last two on the second row.
#include <algorithm>
#include <array>
#include <vector>

#include "ai/ai.h"
#include "platform/random.h"
#include "rules/rules_constants.h"

namespace stackmate {
namespace {
constexpr std::array<PIECE_TYPE, 3> STACKING_TYPES = {PAWN, MAJOR_GENERAL, LIEUTENANT_GENERAL};
constexpr std::array<Vec2i, 3> STACK_DIRECTIONS = {Vec2i{1, 0}, Vec2i{1, 1}, Vec2i{1, -1}};
}  // namespace

// Puts a reserve piece down only where the rules let it enter (the plan may name a full tower,
// whose top then stays missing); anywhere else the piece goes back to the reserve.
bool AI::PlaceOn(Piece* piece, Vec2i square) {
    const std::vector<Vec2i> legal = host_->CalculateSpawnPositions(piece);
    if (std::find(legal.begin(), legal.end(), square) != legal.end() &&
        host_->MovePiece(piece, square, false))
        return true;
    host_->CancelSpawn(piece);
    return false;
}

bool AI::PlacePiece() {
    auto& random = platform::Random::Shared();
    if (Piece* king = host_->GetSpawnablePieceByType(player, KING)) {
        const int x = random.Range(7 * player, 7 * player + 2);
        const int y = random.Range(0, tiles);
        if (!PlaceOn(king, {x, y})) return false;
        stacks = 0;
        stackPos = NO_STACK;
        return true;
    }
    if (stacks > 7) return false;

    Piece* piece = nullptr;
    for (size_t i = stackPos == NO_STACK ? 0 : 1; i < STACKING_TYPES.size() && !piece; ++i)
        piece = host_->GetSpawnablePieceByType(player, STACKING_TYPES[i]);
    if (piece == nullptr) return false;

    if (stackPos != NO_STACK) {
        if (!PlaceOn(piece, stackPos)) return false;
        stacks += 1;
        stackPos = NO_STACK;
        return true;
    }

    const Vec2i square = ChooseBaseSquare(kingsPos[player]);
    if (!ValidatePos(square)) {
        // Nowhere to put the base: the piece goes back and the general move choice places one.
        host_->CancelSpawn(piece);
        return false;
    }
    if (!PlaceOn(piece, square)) return false;
    stackPos = square;
    return true;
}

// The square of a new stack's base; off the board when the plan finds none.
Vec2i AI::ChooseBaseSquare(Vec2i king) {
    auto& random = platform::Random::Shared();
    const int sign = ForwardSign(player);
    const int row = 4 * player + 2;
    const int e = random.Range(1, 6 * player - king.x + 3);
    auto empty = [&](Vec2i s) { return ValidatePos(s) && host_->GetPiece(s) == nullptr; };
    auto occupied = [&](Vec2i s) { return ValidatePos(s) && host_->GetPiece(s) != nullptr; };

    if (stacks >= 6) {
        std::vector<Vec2i> free;
        for (int y = 0; y < tiles; ++y)
            if (empty({6 * player + 1, y})) free.push_back({6 * player + 1, y});
        if (free.empty()) return {-1, -1};
        return free[random.Range(0, static_cast<int>(free.size()))];
    }

    Vec2i s = king;
    bool decided = false;
    if (stacks <= 2) {
        for (const Vec2i d : STACK_DIRECTIONS) {
            s = {king.x + d.x * sign * e, king.y + d.y * e};
            if (empty(s)) break;
        }
        decided = empty(s);
    }
    if (!decided && stacks <= 3) {
        s = {row, king.y + 2};
        if (occupied(s)) s.y += 1;
        decided = empty(s);
    }
    if (!decided && king.y >= 2) {
        for (int y = king.y - 2; y >= 0; --y) {
            s = {row, y};
            if (empty(s)) break;
        }
    }
    if (!empty(s)) {
        for (int y = king.y + 2; y < tiles; ++y) {
            s = {row, y};
            if (empty(s)) break;
        }
    }
    return s;
}

}  // namespace stackmate
