#pragma once

#include "platform/node.h"

namespace stackmate {

// The board's coordinate labels: one set per side (children "0" and "1" of the grid), each
// with a label per rank ("rank_<i>", the number i + 1) and per file ("file_<i>", the letter
// 'A' + i) in the corners of the edge squares nearest to that side, readable from that side.
void BuildCoordinateLabels(platform::Node* grid, int tiles);
// Lays the labels out for a board of `tiles` squares; labels beyond it are hidden.
void LayoutCoordinateLabels(platform::Node* grid, int tiles);

}  // namespace stackmate
