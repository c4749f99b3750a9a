#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game_observer.h"
#include "platform/fps_manager.h"
#include "platform/node.h"
#include "rules/piece.h"

namespace stackmate {

class GameController;
class Table;

// One side's reserve menu: button k stands for piece type k (PAWN .. GENERAL) and keeps its
// place: it shows the type's picture and count, or a dimmed slot while none is left. Pressing
// it picks that piece for placement, as element "the n-th type still in the reserve".
class MENU_PieceSpawner : public platform::Node::Attachment, public GameObserver {
  public:
    // ----- GameObserver: the events of its own side -----
    void OnReserveMarked(int side, int element) override {
        if (side == player) MarkSelected(element);
    }
    void OnReserveUnmarked(int side) override {
        if (side == player) UnMarkSelected();
    }
    void OnReserveCounts(int side, const std::vector<int>& counts) override {
        if (side == player) UpdateMenu(counts);
    }

    int player = 0;
    platform::Color color;
    std::array<std::string, 12> sprite;  // pictures of the types PAWN .. GENERAL
    Table* table = nullptr;

    platform::Node* panel = nullptr;  // its children are the buttons, numbered from 1
    GameController* controller = nullptr;

    // Connects every button to ClickEvt with its number and colours the count labels.
    void Start();
    void SetEvent(platform::Node* button, int i);
    void ClickEvt(int i);
    void MarkSelected(int element);
    void UnMarkSelected();
    // The reserve's 12 counts, types PAWN .. GENERAL.
    void UpdateMenu(const std::vector<int>& data);
    void SetColor(platform::Color newColor);
    void SetSprites(const std::array<std::string, 12>& pictures);

    platform::Node* Button(int number) const;  // 1-based; null when there is none
    int ButtonCount() const;

    static constexpr platform::Color UNMARKED{1, 1, 1, 1};
    static constexpr platform::Color DIMMED{1, 1, 1, 0.4f};
    // A type the reserve has none of.
    static constexpr platform::Color EMPTY{1, 1, 1, 0.18f};

    // The element a button picks (the n-th type still present, from 1), 0 for an empty slot;
    // before the first counts every button picks its own number.
    int ElementOfButton(int button) const;
    // The button of an element, 0 when there is none.
    int ButtonOfElement(int element) const;
    // A button under the pointer grows a little and shrinks while pressed (the tint tells
    // the selection).
    static constexpr float HOVER_SCALE = 1.1f;
    static constexpr float PRESSED_SCALE = 0.92f;

  private:
    void ShowPointer(platform::Node* button, const platform::PointerEvent& event);
    // A press on a button moved past the drag threshold: its piece is picked up (selected as a
    // tap would, or previewed for a move kept during the other side's animation) and dragged.
    void DragFrom(int button, platform::Vec2 screen);
    // Makes the table hold the button's kind for a drag; the piece, or null.
    Piece* PickForDrag(int button);
    platform::Vec2 pressScreen_;
    bool dragged_ = false;     // the press became a drag: its release is not a tap
    FPSButton fps_;            // the rate stays up while the pointer is over the reserve
    std::vector<int> counts_;  // the last counts shown, types PAWN .. GENERAL
};

}  // namespace stackmate
