/*
 * Keeps evaluation terms per square and their running sums, so that scoring reads again only the
 * towers marked since the last score. Rebuild fills the sums from the whole table; Score then
 * refreshes the marked squares, looks for a hanging top and hands sums, reserves and reach to
 * CombineTerms. Rebuild has to come first, because the other steps read through the stored weights
 * pointer.
 */
#include "ai/master/incremental_evaluation.h"

namespace stackmate::master {

void IncrementalEvaluation::Rebuild(const BoardView& view, const EvalWeights& weights) {
    // Only the address is kept, so the weights must outlive the scores that use them.
    weights_ = &weights;
    towers_.fill({});
    material_ = {};
    valuedTops_ = {};
    pending_.reset();
    reservesKnown_ = false;
    const int tiles = view.table.tiles;
    for (int x = 0; x < tiles; ++x)
        for (int y = 0; y < tiles; ++y)
            Refresh(view.table, Index({x, y}));
}

void IncrementalEvaluation::Refresh(const Board& board, size_t index) {
    TowerTerms& terms = towers_[index];
    for (int s = 0; s < 2; ++s) {
        material_[s] -= terms.material[s];
        valuedTops_[s].reset(index);
    }
    const Vec2i square = SquareMask::Square(index);
    terms = TermsOfTower(board.table[square.x][square.y], square.x, board.tiles, *weights_);
    for (int s = 0; s < 2; ++s)
        material_[s] += terms.material[s];
    if (terms.topOwner >= 0 && terms.topValue > 0) valuedTops_[terms.topOwner].set(index);
}

int IncrementalEvaluation::Score(const BoardView& view, int side, const std::array<int, 2>& reach) {
    pending_.ForEach([&](size_t b) { Refresh(view.table, b); });
    pending_.reset();
    const int enemy = OtherPlayer(side);
    int hanging = 0;
    valuedTops_[side].ForEach([&](size_t b) {
        const int value = towers_[b].topValue;
        // Only the dearest hanging top counts, so others skip the attack lookup; two enemy attacks
        // against one own make a top hang, two against two do not.
        if (value <= hanging) return;
        const Vec2i s = SquareMask::Square(b);
        if (view.attacks[enemy][s.x][s.y].attacks > view.attacks[side][s.x][s.y].attacks)
            hanging = value;
    });
    if (!reservesKnown_) {
        for (int s = 0; s < 2; ++s)
            reserves_[s] = ReserveValue(view.spawnablePieces[s], *weights_);
        reservesKnown_ = true;
    }
    std::array<int, 2> material{};
    for (int s = 0; s < 2; ++s)
        material[s] = material_[s] + reserves_[s];
    return CombineTerms(view, side, *weights_, material, reach, hanging);
}

}  // namespace stackmate::master
