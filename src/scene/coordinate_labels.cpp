/*
 * Builds the rank numbers and file letters along two sides of the board and lays them out again
 * for a given board size. Building makes a fixed stock of nine ranks and nine files per side,
 * whatever the size, then hands over to the layout. The layout finds the labels again by name, so
 * both functions must agree on the names.
 */
#include "scene/coordinate_labels.h"

#include <string>

#include "scene/board_space.h"

namespace stackmate {

using platform::Node;

namespace {

constexpr int kMaxTiles = 9;
constexpr float kFontSize = 0.24f;
constexpr float kBoxSize = 0.27f;
constexpr float kInset = 0.02f;

// Positions are in board units, one per square. With in = 0.02 + 0.27 / 2 = 0.155, rank index 2 on
// side 0 sits at (2.845, 0.155); on side 1 of a 9-square board it sits at (2.155, 8.845).
void Place(Node* label, int side, bool rank, int index, int tiles) {
    label->active = index < tiles;
    const float i = static_cast<float>(index);
    const float far = static_cast<float>(tiles);
    platform::Vec3 board;
    // Each label's box stays inside its corner of the edge square, so nothing is cut at the
    // board's (and a narrow window's) edge.
    constexpr float in = kInset + kBoxSize / 2;
    if (side == 0)
        board = rank ? platform::Vec3{i + 1 - in, in, 0} : platform::Vec3{in, i + 1 - in, 0};
    else
        board = rank ? platform::Vec3{i + in, far - in, 0} : platform::Vec3{far - in, i + in, 0};
    label->localPosition = BoardToWorld(board);
    label->localRotation = side == 0 ? 0.0f : 180.0f;
}

}  // namespace

void BuildCoordinateLabels(Node* grid, int tiles) {
    for (int side = 0; side < 2; ++side) {
        Node* set = grid->AddChild(std::to_string(side));
        for (int i = 0; i < kMaxTiles; ++i) {
            for (bool rank : {true, false}) {
                Node* label = set->AddChild((rank ? "rank_" : "file_") + std::to_string(i));
                label->label.emplace();
                label->label->text =
                    rank ? std::to_string(i + 1) : std::string(1, static_cast<char>('A' + i));
                label->label->fontSize = kFontSize;
                label->label->size = {kBoxSize, kBoxSize};
                label->label->align = platform::TextAlign::Center;
                label->label->color = {0.1f, 0.1f, 0.1f, 0.8f};
                label->sortingOrder = 5;
            }
        }
    }
    LayoutCoordinateLabels(grid, tiles);
}

void LayoutCoordinateLabels(Node* grid, int tiles) {
    if (grid == nullptr) return;
    for (int side = 0; side < 2; ++side) {
        Node* set = grid->Find(std::to_string(side));
        if (set == nullptr) continue;
        // Runs over the full stock rather than up to `tiles`, so labels left over from a larger
        // board get hidden.
        for (int i = 0; i < kMaxTiles; ++i) {
            if (Node* label = set->Find("rank_" + std::to_string(i)))
                Place(label, side, true, i, tiles);
            if (Node* label = set->Find("file_" + std::to_string(i)))
                Place(label, side, false, i, tiles);
        }
    }
}

}  // namespace stackmate
