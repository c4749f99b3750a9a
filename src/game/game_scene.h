#pragma once

#include <string>

#include "rules/piece.h"

namespace stackmate {

// The index of the game scene (the main menu's is 0).
inline constexpr int GAME_SCENE = 1;

// What the game controller asks of the scene it plays in: the names the HUD shows, the pose of
// the view, the reserve piece a person holds, and the scene's own work (the camera and the looks
// of the board, the far side's controls, the overlay, the way back to the main menu). What the
// controller tells the scene goes through GameObserver. A controller without a scene (the
// server's referee, the command line's live rules) has none and skips all of it.
class GameScene {
  public:
    virtual ~GameScene() = default;

    // The name the HUD shows for the side.
    virtual std::string PlayerName(int side) const = 0;
    // The camera stands in player 1's pose (pieces are drawn with that pose's offsets).
    virtual bool SecondSideView() const = 0;
    // The reserve piece a person took up on the board for placement; null when none.
    virtual Piece* HeldReservePiece() const = 0;
    // The board puts the reserve piece a person took up back (a computer takes the seat).
    virtual void ReleaseReservePiece() = 0;

    // The camera to the board size, the board's picture, the pieces' pictures, every look.
    virtual void SetCamera() = 0;
    virtual void SetBoard() = 0;
    virtual void SetSkins() = 0;
    virtual void GameCustomisations() = 0;
    // The far side's reserve menu and info line turn to face that player.
    virtual void TurnFarSideControls() = 0;
    // The overlay over the board catches every touch.
    virtual void BlockInput() = 0;
    // The HUD leaves for the main menu.
    virtual void LeaveToMainMenu() = 0;
};

}  // namespace stackmate
