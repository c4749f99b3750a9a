#pragma once

#include <algorithm>
#include <vector>

#include "rules/vec.h"

namespace stackmate {

// Whether the square is one of the listed squares.
inline bool Contains(const std::vector<Vec2i>& squares, Vec2i square) {
    return std::find(squares.begin(), squares.end(), square) != squares.end();
}

}  // namespace stackmate
