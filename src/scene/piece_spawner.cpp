/*
 * Turns pointer events on the reserve buttons into taps and drags, and paints the buttons from the
 * reserve's counts. Start gives each button a handler that notes the press point; a move past the
 * threshold becomes a drag carried by the table, and a press without one ends in ClickEvt. Buttons
 * are numbered by type, but the table takes elements, which skip types with none left. Both
 * conversions read counts_, which UpdateMenu replaces, so it must match the reserve when a press
 * arrives.
 */
#include "scene/piece_spawner.h"

#include <string>

#include "game/game_controller.h"
#include "scene/table.h"

namespace stackmate {

using platform::Node;

Node* MENU_PieceSpawner::Button(int number) const {
    if (panel == nullptr || number < 1 || number > ButtonCount()) return nullptr;
    return panel->Child(number - 1);
}

int MENU_PieceSpawner::ButtonCount() const {
    return panel == nullptr ? 0 : static_cast<int>(panel->ChildCount());
}

// Needs panel and player set beforehand: without a panel ButtonCount is 0 and no button gets a
// handler.
void MENU_PieceSpawner::Start() {
    fps_.Init("FPS_Button_Spawner" + std::to_string(player));
    for (int i = 1; i <= ButtonCount(); ++i)
        SetEvent(Button(i), i);
    SetColor(color);
}

// The handler keeps this object and the button by pointer, so both must outlive it.
void MENU_PieceSpawner::SetEvent(Node* button, int i) {
    if (button == nullptr) return;
    if (!button->pointer) button->pointer.emplace();
    button->pointer->onEvent = [this, i, button](const platform::PointerEvent& event) {
        using platform::PointerEventKind;
        ShowPointer(button, event);
        switch (event.kind) {
            case PointerEventKind::Down:
                pressScreen_ = event.screen;
                dragged_ = false;
                break;
            case PointerEventKind::Drag:
                DragFrom(i, event.screen);
                break;
            case PointerEventKind::Up:
                if (dragged_ && table != nullptr) table->EndDrag(event.screen);
                break;
            case PointerEventKind::Click:
                // dragged_ stays set until the next Down, so a click that follows a drag is not
                // taken as a tap.
                if (dragged_) break;
                if (const int element = ElementOfButton(i); element > 0) ClickEvt(element);
                break;
            default:
                break;
        }
    };
}

void MENU_PieceSpawner::DragFrom(int button, platform::Vec2 screen) {
    if (table == nullptr || controller == nullptr) return;
    if (dragged_) {
        fps_.ExtendFpsDuration();
        table->DragTo(screen);
        return;
    }
    if (ElementOfButton(button) <= 0 || !Table::PastDragThreshold(pressScreen_, screen)) return;
    // Set before the pick, so a pick that fails is not tried again on every later move.
    dragged_ = true;
    if (Piece* piece = PickForDrag(button)) {
        table->BeginDrag(piece, pressScreen_);
        table->DragTo(screen);
    }
}

Piece* MENU_PieceSpawner::PickForDrag(int button) {
    const int type = button;  // button k stands for type k
    // Already picked by a tap (or previewed) before this press.
    Piece* held = table->selected != nullptr ? table->selected : table->movesPreview;
    // The selected piece may be one of the same type already on the board, so owner and type alone
    // do not prove that it comes from the reserve.
    if (held != nullptr && held->owner == player && held->type == type &&
        !controller->IsOnBoard(held))
        return held;
    if (controller->CanQueueMove(controller->PeekReservePiece(player, type)))
        return table->PreviewReserve(player, type) ? table->movesPreview : nullptr;
    // Another reserve piece in hand goes back first (a second reserve press would only do that).
    if (table->selectedFromReserve) table->Deselect();
    ClickEvt(ElementOfButton(button));
    held = table->selected;
    // ClickEvt returns nothing and can stop early with a board piece still selected, so its
    // outcome is read back from the table.
    return held != nullptr && table->selectedFromReserve && held->owner == player ? held : nullptr;
}

void MENU_PieceSpawner::ShowPointer(Node* button, const platform::PointerEvent& event) {
    using platform::PointerEventKind;
    float scale = button->localScale.x;
    switch (event.kind) {
        case PointerEventKind::Enter:
            fps_.OnPointerEnter();
            scale = HOVER_SCALE;
            break;
        case PointerEventKind::Exit:
            fps_.OnPointerExit();
            scale = 1;
            break;
        case PointerEventKind::Down:
            scale = PRESSED_SCALE;
            break;
        case PointerEventKind::Up:  // still over the button unless it left while held
            // Leaving while pressed has already set the scale to 1, so only a button still at
            // PRESSED_SCALE grows back.
            if (scale == PRESSED_SCALE) scale = HOVER_SCALE;
            break;
        default:
            return;
    }
    button->localScale = {scale, scale, 1};
}

void MENU_PieceSpawner::ClickEvt(int i) {
    if (controller == nullptr || table == nullptr) return;
    // While the other side's move is animated, the kind's drop squares are shown for a kept move.
    const int type = ButtonOfElement(i);  // button k stands for type k
    if (controller->CanQueueMove(controller->PeekReservePiece(player, type))) {
        table->PreviewReserve(player, type);
        return;
    }
    if (!controller->CanSelect()) return;
    // Another kind in hand goes back first, so that one press switches kinds; a press on the
    // kind in hand puts it back, and any other press that brings nothing says why the kind
    // cannot come in now.
    if (table->HoldsUnplacedReservePiece() && table->selected->type != type) table->Deselect();
    // Read before SpawnPiece, which clears the selection when it puts the held piece back; that
    // false result is a put-back and needs no refusal message.
    const bool holding = table->HoldsUnplacedReservePiece();
    if (table->SpawnPiece(player, i)) {
        MarkSelected(i);
        return;
    }
    UnMarkSelected();
    if (!holding) table->ShowRefusal(controller->PeekReservePiece(player, type), {-1, -1});
}

// Counts the types still present up to this button. With counts 2, 0, 1, button 1 gives 1, button
// 2 gives 0 and button 3 gives 2.
int MENU_PieceSpawner::ElementOfButton(int button) const {
    if (counts_.empty()) return button;
    if (button < 1 || button > static_cast<int>(counts_.size()) || counts_[button - 1] <= 0)
        return 0;
    int element = 0;
    for (int type = 1; type <= button; ++type)
        if (counts_[type - 1] > 0) ++element;
    return element;
}

// Tries each button until one yields the element: with counts 2, 0, 1, element 2 returns button 3.
// Element 0 is ruled out because every empty slot yields 0 and the first would match.
int MENU_PieceSpawner::ButtonOfElement(int element) const {
    if (counts_.empty()) return element;
    for (int button = 1; button <= static_cast<int>(counts_.size()); ++button)
        if (ElementOfButton(button) == element && element > 0) return button;
    return 0;
}

// Empty slots are passed over, so they keep their fainter EMPTY tint.
void MENU_PieceSpawner::MarkSelected(int element) {
    const int chosen = ButtonOfElement(element);
    for (int i = 1; i <= ButtonCount(); ++i) {
        Node* button = Button(i);
        if (button->image && i != chosen && ElementOfButton(i) > 0) button->image->tint = DIMMED;
    }
}

void MENU_PieceSpawner::UnMarkSelected() {
    for (int i = 1; i <= ButtonCount(); ++i) {
        Node* button = Button(i);
        if (button->image) button->image->tint = ElementOfButton(i) > 0 ? UNMARKED : EMPTY;
    }
}

// A present type keeps its tint unless that was EMPTY, so new counts do not wipe the dimming set
// by MarkSelected. Buttons past the end of data are hidden.
void MENU_PieceSpawner::UpdateMenu(const std::vector<int>& data) {
    counts_ = data;
    for (int i = 1; i <= ButtonCount(); ++i) {
        Node* button = Button(i);
        const size_t type = static_cast<size_t>(i - 1);  // index into data: type - 1
        button->active = type < data.size();
        if (!button->active) continue;
        const bool present = data[type] > 0;
        if (!button->image) button->image.emplace();
        if (type < sprite.size()) button->image->picture = sprite[type];
        // A slot that keeps its place: dimmed, without a count and not pressable.
        if (!present || button->image->tint == EMPTY)
            button->image->tint = present ? UNMARKED : EMPTY;
        if (button->pointer) button->pointer->enabled = present;
        if (button->ChildCount() > 0 && button->Child(0)->label) {
            button->Child(0)->active = present;
            button->Child(0)->label->text = std::to_string(data[type]);
        }
    }
}

void MENU_PieceSpawner::SetColor(platform::Color newColor) {
    color = newColor;
    for (int i = 1; i <= ButtonCount(); ++i) {
        Node* button = Button(i);
        if (button->ChildCount() > 0 && button->Child(0)->label)
            button->Child(0)->label->color = newColor;
    }
}

// Only stores the pictures; the buttons show them at the next UpdateMenu.
void MENU_PieceSpawner::SetSprites(const std::array<std::string, 12>& pictures) {
    sprite = pictures;
}

}  // namespace stackmate
