#pragma once

#include <string>
#include <vector>

#include "game/game_observer.h"
#include "platform/node.h"

namespace stackmate {

// The game's turns, numbered, in the notation of the move log, laid out in rows of one or more
// columns that fill the rectangle it is given; the current (newest) turn is highlighted and
// scrolled into view whenever a turn is made or taken back. Watching a replay, the turns
// stepped back over stay listed, dimmed, after the current one. Up and Down scroll a row, Page Up
// and Page Down a page (and the two small buttons at its right edge do the same for a pointer).
class MoveList : public platform::Node::Attachment, public GameObserver {
  public:
    static constexpr float FONT_SIZE = 15;
    static constexpr float ROW_HEIGHT = 20;
    static constexpr float MIN_COLUMN_WIDTH = 230;
    static constexpr float BUTTON_WIDTH = 22;

    MoveList();
    ~MoveList() override;
    MoveList(const MoveList&) = delete;
    MoveList& operator=(const MoveList&) = delete;

    // Builds the list into `root`, a node at the centre of a rectangle of `size` canvas units;
    // `pictureSet` draws the pieces of the notation.
    void Build(platform::Node* root, platform::Vec2 size, const std::string& pictureSet);
    // Lays the list out again for a new rectangle (the turns and the scroll are kept).
    void Resize(platform::Vec2 size);

    void OnTurns(const std::vector<PlayerTurns>& turns) override;

    // A note written after each entry (a review's mark and better turn), by entry; an empty
    // note writes nothing. Kept until set again.
    void SetNotes(std::vector<std::string> notes);
    const std::vector<std::string>& Notes() const { return notes_; }

    // Turns taken back stay listed while the history is a beginning of the list (a replay
    // stepping back and forth); another turn in their place replaces them.
    bool keepUndoneTurns = false;

    // Scrolls by rows (negative: towards the first turn), kept within the list.
    void Scroll(int rows);
    void ScrollPage(int pages) { Scroll(pages * rows_); }

    // "12. <sprite=7> B3/2-B4/1" for each turn, oldest first (the kept undone ones included).
    const std::vector<std::string>& Entries() const { return entries_; }
    // How many of the entries are the game's history (the rest were taken back).
    size_t Current() const { return current_; }
    int FirstRow() const { return firstRow_; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // The cell's text and whether it is highlighted as the current turn (row and column of
    // the visible grid).
    std::string CellText(int row, int column) const;
    bool CellHighlighted(int row, int column) const;

  private:
    // What an entry was written from: a turn whose record is unchanged keeps its text.
    struct Source {
        TURN_TYPE type;
        const Piece* piece;
        Vec3i from, to;
        const Piece* taken;
        bool operator==(const Source&) const = default;
    };
    int TotalRows() const;
    int LastFirstRow() const;
    void ScrollToCurrent();
    void Show();
    void ReadKeys();

    platform::Node* root_ = nullptr;
    platform::Node* background_ = nullptr;
    platform::Node* bar_ = nullptr;
    platform::Node* up_ = nullptr;
    platform::Node* down_ = nullptr;
    std::vector<platform::Node*> cells_;
    std::string pictureSet_;
    platform::Vec2 size_;
    std::vector<Source> sources_;
    std::vector<std::string> entries_;
    std::vector<std::string> notes_;
    int rows_ = 1;
    int columns_ = 1;
    int firstRow_ = 0;
    size_t current_ = 0;
};

}  // namespace stackmate
