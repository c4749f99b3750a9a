/*
 * Shows how many enemy pieces of each kind one side has taken, as a grid of picture cells with
 * counts. OnTurns() recounts the captures from the whole list it is given, Resize() lays out the
 * cells, and both end in Show(), which draws the current counts. Build() has to set the root
 * first, since layout and drawing return early without one.
 */
#include "ui/captured_pieces.h"

#include <algorithm>

#include "rules/rules_constants.h"
#include "ui/hud_widgets.h"

namespace stackmate {

using platform::Node;
using platform::Vec2;

void CapturedPieces::Build(Node* root, Vec2 size, int side, const std::string& pictureSet) {
    root_ = root;
    side_ = side;
    pictureSet_ = pictureSet;
    Resize(size);
}

void CapturedPieces::Resize(Vec2 size) {
    if (root_ == nullptr) return;
    size_ = size;
    // At least one cell each way, however small the rectangle: 100 x 60 units give 3 columns (100
    // / 28) and 2 rows (60 / 26), so 6 cells.
    const int columns = std::max(1, static_cast<int>(size.x / CELL_WIDTH));
    const int rows = std::max(1, static_cast<int>(size.y / CELL_HEIGHT));
    const size_t count = static_cast<size_t>(columns * rows);
    // Cells are added but not removed: a smaller rectangle hides the surplus below, and a larger
    // one later takes it into use again.
    while (cells_.size() < count) {
        Node* cell = root_->AddChild("taken" + std::to_string(cells_.size()));
        cell->sortingOrder = kHudOrder;
        cell->image.emplace();
        cell->image->size = {PICTURE_SIZE, PICTURE_SIZE};
        Node* number = AddLabel(cell, "count", {9, -8, 0}, {18, 14}, 12, kTextColor);
        number->sortingOrder = kHudOrder + 2;
        cells_.push_back(cell);
    }
    // Rows fill from the top left, centred in the rectangle.
    const float left = -CELL_WIDTH * static_cast<float>(columns) / 2 + CELL_WIDTH / 2;
    // Positions are cell centres: 3 columns start at -42 + 14 = -28, and 2 rows start at 26 - 13 =
    // 13.
    const float top = CELL_HEIGHT * static_cast<float>(rows) / 2 - CELL_HEIGHT / 2;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
        cells_[i]->localPosition = {left + CELL_WIDTH * static_cast<float>(column),
                                    top - CELL_HEIGHT * static_cast<float>(row), 0};
    }
    for (size_t i = count; i < cells_.size(); ++i)
        cells_[i]->active = false;
    Show();
}

void CapturedPieces::OnTurns(const std::vector<PlayerTurns>& turns) {
    counts_.fill(0);
    for (const PlayerTurns& turn : turns)
        if (turn.type == CAPTURE && turn.piece != nullptr && turn.piece->owner == side_ &&
            turn.otherPiece != nullptr && turn.otherPiece->type > NONE &&
            turn.otherPiece->type <= PROMOTED_PAWN)
            ++counts_[static_cast<size_t>(turn.otherPiece->type)];
    Show();
}

void CapturedPieces::Show() {
    if (root_ == nullptr) return;
    const int columns = std::max(1, static_cast<int>(size_.x / CELL_WIDTH));
    const size_t visible =
        static_cast<size_t>(columns) *
        static_cast<size_t>(std::max(1, static_cast<int>(size_.y / CELL_HEIGHT)));
    // The cell index moves on only for kinds with a count, so there are no gaps; kinds left over
    // when the cells run out are not drawn.
    size_t cell = 0;
    const int enemy = OtherPlayer(side_);
    for (int kind = KING; kind <= PROMOTED_PAWN && cell < visible; ++kind) {
        const int n = counts_[static_cast<size_t>(kind)];
        if (n == 0) continue;
        Node* node = cells_[cell++];
        node->active = true;
        // The taken piece belonged to the other side, so the index is the enemy's: with 14 types a
        // side, kind 3 of player 1 is picture 17.
        node->image->picture = pictureSet_ + "/" + std::to_string(kind + GetPiecesTypes() * enemy);
        node->Find("count")->label->text = std::to_string(n);
    }
    for (; cell < visible; ++cell)
        cells_[cell]->active = false;
}

}  // namespace stackmate
