#pragma once

namespace stackmate {

// A square (x = rank from player 0's edge, y = file), both 0-based.
struct Vec2i {
    int x = 0, y = 0;
    friend constexpr bool operator==(const Vec2i&, const Vec2i&) = default;
};

// A tower position (x, y, tier) or a pattern step (sx, sy, r).
struct Vec3i {
    int x = 0, y = 0, z = 0;
    friend constexpr bool operator==(const Vec3i&, const Vec3i&) = default;
};

// -1, 0 or 1 as v is negative, zero or positive.
constexpr int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace stackmate
