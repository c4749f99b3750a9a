#include "ui/past_position_view.h"

#include "game/game_controller.h"
#include "game/past_position.h"
#include "scene/piece_nodes.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "settings/format.h"
#include "settings/language.h"
#include "settings/turn_notation.h"
#include "ui/move_list.h"

namespace stackmate {

void PastPositionView::Connect(GameController& game, MoveList& list, PieceNodes& pieces,
                               Table& table, UserInterface& ui) {
    game_ = &game;
    list_ = &list;
    pieces_ = &pieces;
    table_ = &table;
    ui_ = &ui;
    list.onEntryClicked = [this](size_t entry) { Pick(entry); };
    table.onPastPress = [this] { ShowLive(); };
}

namespace {

// The last-move markers on a turn's squares (a drop marks its square only).
void MarkTurn(Table& table, const PlayerTurns& turn) {
    const Vec2i from{turn.originalPos.x, turn.originalPos.y};
    table.ShowLastMove(from, turn.type == NEW_PIECE
                                 ? Vec2i{-1, -1}
                                 : Vec2i{turn.destinationPos.x, turn.destinationPos.y});
}

bool LastMoveMarked(const Table& table) {
    return table.MARKERS_lastMove[0] != nullptr && table.MARKERS_lastMove[0]->active;
}

}  // namespace

void PastPositionView::OnTurns(const std::vector<PlayerTurns>& turns) {
    turns_ = turns;
    // A turn made or taken back: the board shows the game again.
    if (shown_) ShowLive();
}

void PastPositionView::Pick(size_t entry) {
    if (game_ == nullptr) return;
    if (stepReplayTo) {
        // A replay's position is the replay's own: it steps there.
        stepReplayTo(static_cast<int>(entry) + 1);
        return;
    }
    if (entry + 1 >= turns_.size() || game_->IsPieceMoving() ||
        (shown_ && list_->Viewed() == entry)) {
        ShowLive();
        return;
    }
    std::vector<PieceCell> now;
    for (const Piece* piece : game_->BoardPieces())
        if (const std::optional<Vec3i> cell = game_->CellOf(piece)) now.push_back({piece, *cell});
    table_->Deselect();
    pieces_->ShowPast(PastCells(std::move(now), turns_, entry + 1));
    table_->pastShown = true;
    // The last-move markers, where the game shows them, mark the picked turn meanwhile.
    if (!shown_) marked_ = LastMoveMarked(*table_);
    if (marked_) MarkTurn(*table_, turns_[entry]);
    shown_ = true;
    list_->ShowViewed(entry);
    // The turn by its number: the list beside shows it marked.
    ui_->ShowMessage(
        Format(Language::Message(Language::VIEWING_PAST), {TurnNumber(turns_, entry)}));
}

void PastPositionView::ShowLive() {
    if (!shown_) return;
    shown_ = false;
    pieces_->ShowLive();
    table_->pastShown = false;
    if (marked_ && !turns_.empty()) MarkTurn(*table_, turns_.back());
    list_->ShowViewed(std::nullopt);
    ui_->ShowMessage("");
}

}  // namespace stackmate
