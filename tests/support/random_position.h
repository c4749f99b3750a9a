#pragma once

// Seeded random positions for the tests that hold the rules against each other: one king per
// side on top of its tower, fortresses on the ground, towers of at most three tiers, a line
// piece aimed at each king through zero to two pieces (pins and checks), the rest scattered
// with stacks, now and then a side filled to the most pieces it may place, and reserves that
// keep everything, a few kinds or nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace stackmate::test {

struct RandomPiece {
    int type = 0, owner = 0, x = 0, y = 0, tier = 0;
};

struct RandomPosition {
    int tiles = 9;
    int side = 0;                     // the side to move
    std::vector<RandomPiece> pieces;  // each tower from tier 0 up
    // Reserve pieces per side and kind (KING .. GENERAL); the king is never in a reserve.
    std::array<std::array<int, 13>, 2> reserve{};
};

class PositionRandom {
  public:
    explicit PositionRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    // A position of `format` (0 standard, 1 the 8 by 8 board without promoted pawns on 9, 2
    // revised, whose kings stand on towers more often).
    RandomPosition Next(int format) {
        RandomPosition p;
        p.tiles = format == 1 ? 8 : 9;
        height_.assign(p.tiles * p.tiles, 0);
        topKind_.assign(p.tiles * p.tiles, -1);
        used_ = {};
        position_ = &p;
        for (int owner = 0; owner < 2; ++owner)
            PlaceKing(owner, format);
        for (int owner = 0; owner < 2; ++owner)
            if (Chance(70)) Aim(owner);
        Scatter(Range(4, 40), Range(0, 60));
        if (Chance(15)) FillTo(Range(0, 1), Range(25, 26));
        p.side = Range(0, 1);
        for (int owner = 0; owner < 2; ++owner) {
            const int style = Range(0, 9);
            for (int kind = 1; kind < 13; ++kind) {
                const int left = std::max(0, SET[kind] - used_[owner][kind]);
                const int keep = style < 5 ? left : style < 8 ? Range(0, 2) : 0;
                p.reserve[owner][kind] = std::min(keep, left);
            }
        }
        return p;
    }

  private:
    static constexpr int KING = 0, PAWN = 1, FORTRESS = 2, CANNON = 5, MUSKETEER = 6, ARCHER = 9,
                         PROMOTED_PAWN = 13;
    static constexpr std::array<int, 13> SET = {1, 10, 2, 2, 1, 2, 2, 2, 2, 2, 5, 4, 1};

    uint64_t Raw() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Raw() % uint64_t(hi - lo + 1)); }
    bool Chance(int percent) { return Range(0, 99) < percent; }

    int& Height(int x, int y) { return height_[x * position_->tiles + y]; }
    int& TopKind(int x, int y) { return topKind_[x * position_->tiles + y]; }
    bool OnBoard(int x, int y) const {
        return x >= 0 && y >= 0 && x < position_->tiles && y < position_->tiles;
    }
    bool Put(int type, int owner, int x, int y) {
        if (!OnBoard(x, y) || Height(x, y) >= 3 || TopKind(x, y) == KING) return false;
        if (type == FORTRESS && Height(x, y) != 0) return false;
        if (type == PROMOTED_PAWN && position_->tiles != 8) type = PAWN;
        position_->pieces.push_back({type, owner, x, y, Height(x, y)});
        ++Height(x, y);
        TopKind(x, y) = type;
        if (type < 13) ++used_[owner][type];
        return true;
    }
    int Count(int owner) const {
        int n = 0;
        for (const RandomPiece& p : position_->pieces)
            n += p.owner == owner;
        return n;
    }
    int Kind(int owner) {
        for (int tries = 0; tries < 40; ++tries) {
            if (Chance(3)) return PROMOTED_PAWN;
            const int kind = Range(1, 12);
            if (used_[owner][kind] < SET[kind]) return kind;
        }
        return PAWN;
    }
    void Underlay(int x, int y, int count) {
        for (int i = 0; i < count; ++i) {
            const int owner = Range(0, 1);
            int kind = Kind(owner);
            if (kind == FORTRESS && Height(x, y) != 0) kind = PAWN;
            Put(kind, owner, x, y);
        }
    }
    void PlaceKing(int owner, int format) {
        const int raised = format == 2 ? 40 : 12;
        for (int tries = 0; tries < 200; ++tries) {
            const int x = Range(0, position_->tiles - 1), y = Range(0, position_->tiles - 1);
            if (Height(x, y) != 0) continue;
            if (Chance(raised)) Underlay(x, y, Range(1, 2));
            if (Put(KING, owner, x, y)) return;
        }
    }
    // A line piece of the other side aimed at `owner`'s king, with zero to two pieces between.
    void Aim(int owner) {
        const RandomPiece* king = nullptr;
        for (const RandomPiece& p : position_->pieces)
            if (p.type == KING && p.owner == owner) king = &p;
        if (king == nullptr) return;
        static constexpr int DIRS[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                           {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        const auto& d = DIRS[Range(0, 7)];
        const int kx = king->x, ky = king->y;
        int step = 1;
        for (int b = Range(0, 2); b > 0; --b) {
            step += Range(0, 1);
            const int blockOwner = Chance(75) ? owner : 1 - owner;
            Put(Kind(blockOwner), blockOwner, kx + d[0] * step, ky + d[1] * step);
            ++step;
        }
        step += Range(0, 2);
        const int x = kx + d[0] * step, y = ky + d[1] * step;
        if (!OnBoard(x, y)) return;
        static constexpr int LINE_KINDS[4] = {CANNON, MUSKETEER, ARCHER, PROMOTED_PAWN};
        if (Chance(40) && Height(x, y) == 0) Underlay(x, y, Range(1, 2));
        Put(LINE_KINDS[Range(0, 3)], 1 - owner, x, y);
    }
    void Scatter(int count, int stackChance) {
        for (int i = 0, tries = 0; i < count && tries < count * 20; ++tries) {
            const int owner = Range(0, 1);
            if (Count(owner) >= 26) continue;
            const int x = Range(0, position_->tiles - 1), y = Range(0, position_->tiles - 1);
            if (Height(x, y) > 0 && !Chance(stackChance)) continue;
            if (Put(Kind(owner), owner, x, y)) ++i;
        }
    }
    void FillTo(int owner, int target) {
        for (int tries = 0; tries < 2000 && Count(owner) < target; ++tries) {
            const int half = position_->tiles / 2;
            const int x = owner == 0 ? Range(0, half) : Range(half, position_->tiles - 1);
            Put(Kind(owner), owner, x, Range(0, position_->tiles - 1));
        }
    }

    uint64_t state_;
    RandomPosition* position_ = nullptr;
    std::vector<int> height_, topKind_;
    std::array<std::array<int, 14>, 2> used_{};
};

}  // namespace stackmate::test
