/*
 * Draws a small board that shows where one piece can move. Build creates the squares, a hidden
 * marker on each and the piece; Show then switches markers on from the pattern table, and Marked
 * reads them back. All three rely on markers_ being row-major, so Build must run before Show.
 */
#include "ui/piece_moves_view.h"

#include "rules/patterns.h"

namespace stackmate {

using platform::Node;

namespace {
constexpr platform::Color LIGHT{0.86f, 0.78f, 0.63f, 1};
constexpr platform::Color DARK{0.55f, 0.40f, 0.27f, 1};
}  // namespace

void PieceMovesView::Build(Node* node, float cell) {
    root_ = node;
    markers_.clear();
    // With a cell of 10, half is 40: centres run from -40 to 40 and square (4, 4) lands on the
    // node's origin.
    const float half = (SQUARES - 1) * cell / 2;
    for (int x = 0; x < SQUARES; ++x)
        for (int y = 0; y < SQUARES; ++y) {
            Node* square = node->AddChild("square");
            square->localPosition = {y * cell - half, x * cell - half, 0};
            square->image.emplace();
            square->image->size = {cell, cell};
            square->image->tint = (x + y) % 2 == 0 ? DARK : LIGHT;
            Node* marker = square->AddChild("marker");
            marker->image.emplace();
            marker->image->size = {cell * 0.6f, cell * 0.6f};
            marker->active = false;
            markers_.push_back(marker);
        }
    piece_ = node->AddChild("piece");
    piece_->image.emplace();
    piece_->image->size = {cell * 0.9f, cell * 0.9f};
}

void PieceMovesView::Show(int kind, int tier) {
    for (Node* m : markers_)
        m->active = false;
    // The old markers are already hidden here, so a kind or tier out of range leaves a board
    // without markers.
    if (kind < 0 || kind >= static_cast<int>(patterns.size()) || tier < 0 || tier > 2) return;
    if (piece_ != nullptr) piece_->image->picture = piecePictureSet + "/" + std::to_string(kind);
    const Vec2i from{CENTRE, CENTRE};
    ForEachPatternStep(patterns[kind], tier, [&](int, Vec3i step) {
        if (step.z < 0) return;
        WalkStep(from, StepDirection(step, 0), step.z, SQUARES, [&](Vec2i n, int k) {
            Node* marker = markers_[n.x * SQUARES + n.y];
            marker->active = true;
            platform::Color c = markerColor;
            // Squares past the first of a ray keep the colour but lose opacity: the default alpha
            // of 0.9 becomes about 0.5.
            if (k > 1) c.a *= 0.55f;
            marker->image->tint = c;
            return Walk::NEXT;
        });
    });
}

std::vector<std::pair<int, int>> PieceMovesView::Marked() const {
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < markers_.size(); ++i)
        if (markers_[i]->active)
            out.emplace_back(static_cast<int>(i) / SQUARES, static_cast<int>(i) % SQUARES);
    return out;
}

}  // namespace stackmate
