#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// One cell of the attack matrix: what one player's active pieces do to one square.
struct Attack {
    // Codes of the ray directions that pass over the square with range left beyond it.
    uint8_t directions = 0;
    // How many of the player's pattern steps reach the square (each reaching step counts).
    int attacks = 0;
    // The player's pieces that may legally move onto the square (or defend it when it is the
    // player's own full tower), and their squares, in parallel.
    std::vector<Piece*> pieces;
    std::vector<Vec2i> positions;

    // The direction of each code bit.
    static constexpr Vec2i vec1{-1, 1};
    static constexpr Vec2i vec2{-1, 0};
    static constexpr Vec2i vec4{-1, -1};
    static constexpr Vec2i vec8{0, 1};
    static constexpr Vec2i vec16{0, -1};
    static constexpr Vec2i vec32{1, 1};
    static constexpr Vec2i vec64{1, 0};
    static constexpr Vec2i vec128{1, -1};
    // Code of each direction, indexed [dx + 1][dy + 1].
    static constexpr std::array<std::array<uint8_t, 3>, 3> VALUES{
        {{4, 2, 1}, {16, 0, 8}, {128, 64, 32}}};
    // The directions in the order GetDirections lists them: bit 128 first, bit 1 last.
    static constexpr std::array<Vec2i, 8> DIRECTIONS_BY_BIT{vec128, vec64, vec32, vec16,
                                                            vec8,   vec4,  vec2,  vec1};

    Attack() = default;
    Attack(uint8_t directions, int attacks);
    Attack(uint8_t directions, int attacks, const std::vector<Piece*>& pieces,
           const std::vector<Vec2i>& positions);

    // The code of direction (x, y); 0 outside -1..1 and for (0, 0).
    static constexpr uint8_t EncodeDirections(int x, int y) {
        if (x < -1 || x > 1 || y < -1 || y > 1) return 0;
        return VALUES[x + 1][y + 1];
    }

    void AddDirection(uint8_t dir) { directions |= dir; }
    bool HasDirection() const { return directions != 0; }
    // Whether a ray passes in direction `coords` (a direction vector, not a square).
    bool Contains(Vec2i coords) const {
        return (directions & EncodeDirections(coords.x, coords.y)) != 0;
    }
    // One direction per set bit, bit 128 first.
    std::vector<Vec2i> GetDirections() const;
    // Calls visit(direction) per set bit in the order of GetDirections; stops when it returns
    // true. Returns whether it stopped.
    template <class Visit>
    bool ForEachDirection(Visit&& visit) const {
        for (int bit = 7; bit >= 0; --bit)
            if ((directions & (1u << bit)) != 0 && visit(DIRECTIONS_BY_BIT[7 - bit])) return true;
        return false;
    }

    // Same codes and count, new lists holding the same pieces.
    Attack Clone() const;
    // Clears the cell in place (list capacity is kept).
    void Reset() {
        directions = 0;
        attacks = 0;
        pieces.clear();
        positions.clear();
    }
};

}  // namespace stackmate
