#pragma once

#include <array>

#include "rules/vec.h"

namespace stackmate {

// Per square of a 9 x 9 table: own attack count minus enemy attack count, indexed [x][y].
using TradeGrid = std::array<std::array<int, 9>, 9>;

inline int& At(TradeGrid& grid, Vec2i s) {
    return grid[s.x][s.y];
}
inline int At(const TradeGrid& grid, Vec2i s) {
    return grid[s.x][s.y];
}

}  // namespace stackmate
