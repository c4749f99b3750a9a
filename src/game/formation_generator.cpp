#include <algorithm>
#include <initializer_list>

#include "game/game_manager.h"
#include "platform/random.h"
#include "rules/rules_constants.h"

namespace stackmate {

namespace {

int Rand(int a, int b) {
    return platform::Random::Shared().Range(a, b);
}
float RandF() {
    return platform::Random::Shared().Value();
}

}  // namespace

bool GameManager::PlaceGeneratedPiece(Piece* piece, Vec3i pos) {
    if (piece == nullptr || pos.z < 0 || pos.z >= 3 || pos.x < 0 || pos.y < 0 || pos.x >= Tiles() ||
        pos.y >= Tiles())
        return false;
    const bool turned =
        (Mode() == VERSUS_AI && HasComputer(0)) || (piece->owner == 1 && view_type == MIRROR);
    PutFormationPiece(piece, pos, turned);
    return true;
}

int GameManager::GenerateStack(int currentPlayer, Vec3i pos, bool fortressBase) {
    if (pos.z < 0 || pos.z >= 3 || pos.x < 0 || pos.y < 0 || pos.x >= Tiles() || pos.y >= Tiles())
        return 0;
    UnassignedPieces& reserve = state_.unassignedPieces[currentPlayer];
    int placed = 0;
    int tier = pos.z;
    if (fortressBase && reserve.PiecesLeft(FORTRESS) > 0 &&
        PlaceGeneratedPiece(reserve.GetByType(FORTRESS), {pos.x, pos.y, tier})) {
        ++tier;
        placed = 1;
    }
    for (const int type : {PAWN, MAJOR_GENERAL, LIEUTENANT_GENERAL}) {
        if (reserve.PiecesLeft(type) == 0) continue;
        if (!PlaceGeneratedPiece(reserve.GetByType(type), {pos.x, pos.y, tier})) break;
        if (++placed == 2) break;
        ++tier;
    }
    return placed;
}

void GameManager::GenerateFormation(int P) {
    state_.startingFormation[P].clear();
    UnassignedPieces& reserve = state_.unassignedPieces[P];
    const int back = (Tiles() - 1) * P, middle = 6 * P + 1, front = 4 * P + 2;
    const int forward = ForwardSign(P);
    auto empty = [this](int x, int y) {
        return x >= 0 && y >= 0 && x < Tiles() && y < Tiles() &&
               state_.live.table.table[x][y][0] == nullptr;
    };
    // Places one piece of the first kind of `kinds` that the reserve still holds.
    auto placeFirstOf = [&](std::initializer_list<int> kinds, Vec3i pos) {
        for (const int kind : kinds)
            if (reserve.PiecesLeft(kind) > 0)
                return PlaceGeneratedPiece(reserve.GetByType(kind), pos);
        return false;
    };

    const int kx = P == 0 ? Rand(0, 2) : Rand(7, Tiles());
    const int ky = Rand(0, Tiles());
    int n = placeFirstOf({KING}, {kx, ky, 0}) ? 1 : 0;

    // In front of the king, with a general or musketeer on top when the king is central.
    const int r1 = Rand(1, 6 * P + 3 - kx);
    const int t1 = GenerateStack(P, {kx + r1 * forward, ky, 0}, false);
    n += t1;
    if (ky == 4) {
        const float v = RandF();
        const int crown = v > 0.4f ? GENERAL : v > 0.3f ? MUSKETEER : NONE;
        if (crown != NONE && placeFirstOf({crown}, {kx + r1 * forward, ky, t1})) ++n;
    }

    // Right of the king, then one tower on the front row beyond it.
    const int r2 = Rand(1, 6 * P + 3 - kx);
    n += GenerateStack(P, {kx + r2 * forward, ky + r2, 0}, false);
    int R = Tiles() - 1;
    if (ky + r2 < Tiles() - 1) {
        n += GenerateStack(P, {front, ky + r2 + 1, 0}, false);
        R = ky + r2 + 1;
    }

    // Left of the king, then along the front row leftwards.
    const int r3 = Rand(1, 6 * P + 3 - kx);
    n += GenerateStack(P, {kx + r3 * forward, ky - r3, 0}, false);
    int column = ky - r3;
    while (column >= 1 && n <= 12) {
        --column;
        n += GenerateStack(P, {front, column, 0}, false);
    }
    const int L = ky - r3 > 0 ? column : 0;

    if (n <= 12) {
        column = R;
        while (column < Tiles() - 1 && n <= 12) {
            ++column;
            n += GenerateStack(P, {front, column, 0}, false);
        }
        R = column;
    }

    std::vector<int> freeColumns;
    for (int c = std::max(L - 1, 0); c < std::min(R + 1, Tiles()); ++c)
        if (empty(middle, c)) freeColumns.push_back(c);

    // Two fortress towers crowned with archers; a tower is skipped when no column is left.
    auto fortressTower = [&](int index) {
        const int c = freeColumns[index];
        freeColumns.erase(freeColumns.begin() + index);
        const int height = GenerateStack(P, {middle, c, 0}, true);
        n += height;
        if (placeFirstOf({ARCHER}, {middle, c, height})) ++n;
    };
    if (!freeColumns.empty()) fortressTower(Rand(0, static_cast<int>(freeColumns.size()) / 2));
    if (!freeColumns.empty()) {
        const int size = static_cast<int>(freeColumns.size());
        fortressTower(Rand(size / 2, size));
    }

    if (n != 25) {
        for (const int c : freeColumns) {
            bool placed = false;
            if (!empty(front, c)) placed = placeFirstOf({SPY, CANNON}, {middle, c, 0});
            if (!placed && (!empty(front, c - 1) || !empty(front, c + 1)))
                placed = placeFirstOf({SAMURAI}, {middle, c, 0});
            if (!placed) placed = placeFirstOf({SPY, CANNON, KNIGHT}, {middle, c, 0});
            if (!placed) break;
            if (++n == 25) break;
        }
    }

    for (int c = L; c < R && n != 25; ++c)
        if (empty(back, c) && placeFirstOf({GENERAL, LIEUTENANT_GENERAL}, {back, c, 0})) ++n;

    if (reserve.PiecesLeft(CAPTAIN) > 0) {
        std::vector<int> order{ky};
        for (int c = ky; c <= R; ++c)
            order.push_back(c);
        for (int c = ky; c >= L; --c)
            order.push_back(c);
        for (const int c : order)
            if (empty(back, c)) {
                if (placeFirstOf({CAPTAIN}, {back, c, 0})) ++n;
                break;
            }
    }

    for (int c = 0; c < Tiles() && n < MAX_PLACED_PIECES; ++c)
        if (empty(front, c) && placeFirstOf({KNIGHT}, {front, c, 0})) ++n;
}

}  // namespace stackmate
