/*
 * Keeps one numbered text for each turn and shows a window of them in a grid of reusable cell
 * nodes. OnTurns brings the texts and the current count up to date, scrolling moves the first
 * visible row, and Show paints the cells and the position bar from that state. Build creates the
 * fixed nodes and hands over to Resize, which works out the grid and adds cells. Until Build has
 * run, turns and notes are stored but nothing is drawn. Whatever changes the state must end in
 * Show, as no cell updates by itself.
 */
#include "ui/move_list.h"

#include <algorithm>

#include "platform/engine.h"
#include "settings/turn_notation.h"
#include "ui/hud_widgets.h"
#include "widgets/dialog2.h"

namespace stackmate {

using platform::Node;
using platform::Vec2;

namespace {
constexpr platform::Color kListColor{0.08f, 0.08f, 0.1f, 0.75f};
// The colour of every cell's image; Show switches its alpha between this value and 0.
constexpr platform::Color kCurrentColor{0.95f, 0.78f, 0.25f, 0.35f};
constexpr platform::Color kBarColor{0.8f, 0.8f, 0.85f, 0.6f};
constexpr float kMargin = 4;
constexpr float kUndoneAlpha = 0.45f;
}  // namespace

// The key reader is registered under this object's address, so the list must stay where it was
// created. Without an engine the list still works, only without keys.
MoveList::MoveList() {
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(this, [this](float) { ReadKeys(); });
}

MoveList::~MoveList() {
    // The frame callback captures this object, so it has to be removed before the object goes
    // away.
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

void MoveList::Build(Node* root, Vec2 size, const std::string& pictureSet) {
    root_ = root;
    pictureSet_ = pictureSet;
    background_ = root->AddChild("background");
    // One order below the cells and the bar, so that they are drawn over it.
    background_->sortingOrder = kHudOrder - 1;
    background_->image.emplace();
    background_->image->tint = kListColor;
    bar_ = root->AddChild("bar");
    bar_->sortingOrder = kHudOrder;
    bar_->image.emplace();
    bar_->image->tint = kBarColor;
    // The arrows' signs are the same in every language.
    up_ = AddButton(root, "BUTTON_Up", "\u25B2", {}, {BUTTON_WIDTH, 1}, kHudOrder,
                    [this] { Scroll(-1); });
    down_ = AddButton(root, "BUTTON_Down", "\u25BC", {}, {BUTTON_WIDTH, 1}, kHudOrder,
                      [this] { Scroll(1); });
    Resize(size);
}

// Can be called again at any time after Build. Everything that depends on the rectangle is derived
// here, including the faces of the two buttons, which Build creates with a height of 1.
void MoveList::Resize(Vec2 size) {
    if (root_ == nullptr) return;
    size_ = size;
    background_->image->size = size;
    const float textWidth = std::max(1.0f, size.x - BUTTON_WIDTH - 3 * kMargin);
    // A width of 500 leaves 500 - 22 - 12 = 466 for text, which gives 2 columns of 233. A narrow
    // rectangle still gets one column, which also keeps the divisions by columns_ valid.
    columns_ = std::max(1, static_cast<int>(textWidth / MIN_COLUMN_WIDTH));
    // A height of 204 gives (204 - 4) / 20 = 10 rows.
    rows_ = std::max(1, static_cast<int>((size.y - kMargin) / ROW_HEIGHT));
    const float columnWidth = textWidth / static_cast<float>(columns_);
    const float top = size.y / 2 - kMargin / 2 - ROW_HEIGHT / 2;
    const float left = -size.x / 2 + kMargin;
    const size_t count = static_cast<size_t>(rows_ * columns_);
    // Cells are only added, never removed. A smaller grid switches the surplus off below, and a
    // later larger one uses them again.
    while (cells_.size() < count) {
        Node* cell = root_->AddChild("cell" + std::to_string(cells_.size()));
        cell->sortingOrder = kHudOrder;
        cell->image.emplace();
        cell->image->tint = kCurrentColor;
        Node* text =
            AddLabel(cell, "text", {}, {1, 1}, FONT_SIZE, kTextColor, platform::TextAlign::Left);
        text->label->pictureSet = pictureSet_;
        cells_.push_back(cell);
    }
    for (size_t i = 0; i < cells_.size(); ++i) {
        Node* cell = cells_[i];
        cell->active = i < count;
        const int row = static_cast<int>(i) / columns_, column = static_cast<int>(i) % columns_;
        cell->localPosition = {left + columnWidth * (static_cast<float>(column) + 0.5f),
                               top - ROW_HEIGHT * static_cast<float>(row), 0};
        cell->image->size = {columnWidth - 2, ROW_HEIGHT - 2};
        Node* text = cell->Find("text");
        text->localPosition = {2, 0, 0};
        text->label->size = {columnWidth - 6, ROW_HEIGHT};
    }
    const float buttonX = size.x / 2 - kMargin - BUTTON_WIDTH / 2;
    // Each button takes half the height, 98 for a height of 204, but no less than a row's face.
    const float buttonHeight = std::max(ROW_HEIGHT - 2, size.y / 2 - kMargin);
    for (Node* button : {up_, down_}) {
        // Offset by half their height to either side of the centre, the two buttons meet in the
        // middle.
        button->localPosition = {buttonX, (button == up_ ? 1 : -1) * buttonHeight / 2, 0};
        // The button's face and touch area follow the rectangle's height.
        if (button->image) button->image->size = {BUTTON_WIDTH, buttonHeight - 2};
        if (button->pointer) button->pointer->size = {BUTTON_WIDTH, buttonHeight - 2};
        if (Node* face = button->Find("text"); face != nullptr) {
            face->label->size = {BUTTON_WIDTH, buttonHeight};
            face->label->fontSize = 12;
        }
    }
    // Another number of columns changes the number of rows: 40 turns fill 40 rows in one column
    // but 20 in two. The old first row may then lie past the end.
    firstRow_ = std::clamp(firstRow_, 0, LastFirstRow());
    Show();
}

void MoveList::OnTurns(const std::vector<PlayerTurns>& turns) {
    // Turns are only ever added and taken back at the end: the texts before the first turn
    // that differs are kept.
    size_t same = 0;
    // Counts the leading turns whose records match the stored ones. Only the texts after them need
    // to be written again.
    while (same < sources_.size() && same < turns.size()) {
        const PlayerTurns& t = turns[same];
        if (!(sources_[same] ==
              Source{t.type, t.piece, t.originalPos, t.destinationPos, t.otherPiece}))
            break;
        ++same;
    }
    current_ = turns.size();
    // With ten entries and a history of the first seven, a replay keeps all ten and only current_
    // drops to 7. Without keepUndoneTurns, or when a turn differs or is new, the tail is cut and
    // rewritten. Both vectors change together, as they share their index.
    if (!(keepUndoneTurns && same == turns.size())) {
        sources_.resize(same);
        entries_.resize(same);
        for (size_t i = same; i < turns.size(); ++i) {
            const PlayerTurns& t = turns[i];
            sources_.push_back({t.type, t.piece, t.originalPos, t.destinationPos, t.otherPiece});
            entries_.push_back(std::to_string(i + 1) + ". " + Move2String(t));
        }
    }
    ScrollToCurrent();
    Show();
}

void MoveList::ScrollToCurrent() {
    // With nothing undone the newest turn is the last entry, so the end of the list is shown.
    if (current_ == entries_.size()) {
        firstRow_ = LastFirstRow();
        return;
    }
    // current_ is a count, so the current turn's index is one less: the 7th turn in two columns
    // lies in row 6 / 2 = 3. The view then moves just far enough to include that row, so three
    // visible rows starting at 0 become rows 1 to 3.
    const int row = current_ == 0 ? 0 : static_cast<int>(current_ - 1) / columns_;
    if (row < firstRow_) firstRow_ = row;
    if (row >= firstRow_ + rows_) firstRow_ = row - rows_ + 1;
    firstRow_ = std::clamp(firstRow_, 0, LastFirstRow());
}

void MoveList::Scroll(int rows) {
    const int first = std::clamp(firstRow_ + rows, 0, LastFirstRow());
    if (first == firstRow_) return;
    firstRow_ = first;
    Show();
}

int MoveList::TotalRows() const {
    const int count = static_cast<int>(entries_.size());
    // Rounds up, so a partly filled last row counts: 7 entries in 2 columns make 4 rows.
    return (count + columns_ - 1) / columns_;
}

int MoveList::LastFirstRow() const {
    // The highest first row that still fills the view, or 0 when the whole list fits.
    return std::max(0, TotalRows() - rows_);
}

std::string MoveList::CellText(int row, int column) const {
    // Entries run left to right, then down. With 2 columns and firstRow_ 2, row 1 and column 1
    // give entry 7, the eighth turn. Cells past the end stay blank.
    const size_t entry = static_cast<size_t>((firstRow_ + row) * columns_ + column);
    if (entry >= entries_.size()) return {};
    // There may be fewer notes than entries; an entry beyond them is shown without one.
    if (entry < notes_.size() && !notes_[entry].empty())
        return entries_[entry] + " " + notes_[entry];
    return entries_[entry];
}

void MoveList::SetNotes(std::vector<std::string> notes) {
    notes_ = std::move(notes);
    Show();
}

bool MoveList::CellHighlighted(int row, int column) const {
    const size_t entry = static_cast<size_t>((firstRow_ + row) * columns_ + column);
    // current_ is unsigned, so the test for 0 comes before the subtraction, which would wrap
    // around.
    return current_ > 0 && entry == current_ - 1;
}

void MoveList::Show() {
    if (root_ == nullptr) return;
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            Node* cell = cells_[static_cast<size_t>(row * columns_ + column)];
            // Only the image's alpha is cleared. Switching the cell off would hide its text as
            // well, since that is a child node.
            cell->image->tint.a = CellHighlighted(row, column) ? kCurrentColor.a : 0;
            platform::Label& text = *cell->Find("text")->label;
            text.text = CellText(row, column);
            // A turn stepped back over is dimmed.
            const auto entry = static_cast<size_t>((firstRow_ + row) * columns_ + column);
            text.color.a = entry < current_ ? 1.0f : kUndoneAlpha;
        }
    // The bar beside the arrows shows which part of the list is in view.
    const int total = TotalRows();
    // Drawn only when rows are out of view, so total is above 0 in the divisions below.
    bar_->active = total > rows_;
    if (bar_->active) {
        const float track = size_.y - 2 * kMargin;
        // The bar's length is the visible share of the track. With height 204, 10 of 20 rows
        // visible and firstRow_ 5, the track is 196, the length 98 and the start 49, which puts
        // the bar's centre at 0.
        const float length = track * static_cast<float>(rows_) / static_cast<float>(total);
        const float start = track * static_cast<float>(firstRow_) / static_cast<float>(total);
        bar_->image->size = {3, std::max(4.0f, length)};
        bar_->localPosition = {size_.x / 2 - BUTTON_WIDTH - 1.5f * kMargin,
                               size_.y / 2 - kMargin - start - length / 2, 0};
    }
}

void MoveList::ReadKeys() {
    // Runs every frame, so keys are ignored while the list is hidden or an open dialog should have
    // them.
    if (root_ == nullptr || !root_->ActiveInHierarchy() ||
        (Dialog2::instance != nullptr && Dialog2::instance->IsOpen()))
        return;
    using platform::KeyCommand;
    const platform::KeyCommands& keys = platform::Engine::Get().keys;
    if (keys.Pressed(KeyCommand::ListUp)) Scroll(-1);
    if (keys.Pressed(KeyCommand::ListDown)) Scroll(1);
    if (keys.Pressed(KeyCommand::ListPageUp)) ScrollPage(-1);
    if (keys.Pressed(KeyCommand::ListPageDown)) ScrollPage(1);
}

}  // namespace stackmate
