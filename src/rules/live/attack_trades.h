#pragma once

#include <array>

namespace stackmate {

// Own attack count minus enemy attack count per square, indexed [x][y] over the full 9 x 9.
using AttackTrades = std::array<std::array<int, 9>, 9>;

}  // namespace stackmate
