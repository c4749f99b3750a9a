#pragma once

#include <string>
#include <vector>

#include "rules/piece.h"
#include "rules/player_turns.h"
#include "rules/vec.h"
#include "settings/game_modes.h"

namespace stackmate {

// Who is to move and whether that side is in check, as the scene shows it.
struct TurnStatus {
    int side = -1;       // the side to move; -1 before the first turn
    bool local = false;  // a person at this device plays that side
    bool check = false;  // that side's king stands attacked (a mate included)
    Vec2i king{-1, -1};  // that side's king's square
    bool ended = false;  // the game is over: nobody is to move
};

// What the game controller tells the scene while a game runs. The HUD, the table, the reserve
// menus and the views each hear every change and act on the ones that concern them; a
// controller without a scene (the command-line tool, the server's referee) has none.
class GameObserver {
  public:
    virtual ~GameObserver() = default;

    // ----- the HUD -----
    virtual void OnActivePlayer(int side) { (void)side; }
    virtual void OnPlayerName(int side, const std::string& name) { (void)side, (void)name; }
    virtual void OnPieceCount(int side, int count) { (void)side, (void)count; }
    virtual void OnClock(int side, float seconds) { (void)side, (void)seconds; }
    // The online move clock is shown beside the side's counter.
    virtual void OnMoveClockEnabled(int side) { (void)side; }
    // The text of the newest turn ("" before the first).
    virtual void OnMoveLogged(const std::string& text) { (void)text; }
    virtual void OnInfo(const std::string& text) { (void)text; }
    // The history of turns, oldest first, after every turn, undo and restart.
    virtual void OnTurns(const std::vector<PlayerTurns>& turns) { (void)turns; }
    // The side to move and its check, after every turn, undo, restart and end.
    virtual void OnTurnStatus(const TurnStatus& status) { (void)status; }
    virtual void OnTutorButtons(bool enabled) { (void)enabled; }
    // How many watch the online game (0: nobody, or not online).
    virtual void OnWatchers(int count) { (void)count; }
    // The side to move is in check (the info line says so when it is next shown).
    virtual void OnCheck(bool check) { (void)check; }
    virtual void OnInteraction(const std::string& text) { (void)text; }
    // The tip box: a negative message closes it; else the message with the picture set
    // `sprite`, the check box when `skip` and the previous button when `canGoBack`.
    virtual void OnTip(int sprite, int message, bool skip, bool canGoBack) {
        (void)sprite, (void)message, (void)skip, (void)canGoBack;
    }
    // The game's options as set for this game.
    virtual void OnClocksUsed(bool used) { (void)used; }
    virtual void OnUndoDisabled() {}
    virtual void OnTipsDisabled() {}
    virtual void OnActivePlayerMarked(bool marked) { (void)marked; }
    virtual void OnMenu(bool show) { (void)show; }
    // The menu opens with a title and a description (the game's end, a refused file).
    virtual void OnMenuMessage(const std::string& title, const std::string& description) {
        (void)title, (void)description;
    }

    // ----- the table -----
    virtual void OnSelectionCleared() {}
    // The side is to place the reserve's element-th kind.
    virtual void OnPlacementSelected(int side, int element) { (void)side, (void)element; }
    // The newest turn's squares (a drop has no `to`: -1, -1).
    virtual void OnLastMove(Vec2i from, Vec2i to) { (void)from, (void)to; }
    virtual void OnLastMoveHidden() {}
    virtual void OnAttackedPieces(const std::vector<Piece*>& pieces) { (void)pieces; }
    // A selected piece's targets are shown (the "ShowMoves" option).
    virtual void OnMovesShown(bool shown) { (void)shown; }
    // The move kept for the next turn (a premove online): `piece` to `square`; null when none
    // is kept any more (played, dropped or cancelled).
    virtual void OnKeptMove(const Piece* piece, Vec2i square) { (void)piece, (void)square; }
    // A turn of `piece` to `square` was refused (a kept move no longer legal): the board says why.
    virtual void OnTurnRefused(const Piece* piece, Vec2i square) { (void)piece, (void)square; }

    // ----- the reserve menus -----
    virtual void OnReserveMarked(int side, int element) { (void)side, (void)element; }
    virtual void OnReserveUnmarked(int side) { (void)side; }
    // The reserve's 12 counts, types PAWN .. GENERAL.
    virtual void OnReserveCounts(int side, const std::vector<int>& counts) {
        (void)side, (void)counts;
    }

    // ----- the views -----
    virtual void OnViewChanged(int side, VIEW_TYPE view) { (void)side, (void)view; }
    // The coordinate labels follow the side in the mirrored view.
    virtual void OnGridTurned(int side) { (void)side; }
};

}  // namespace stackmate
