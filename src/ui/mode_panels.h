#pragma once

#include "platform/node.h"

namespace stackmate {

class GameManager;
class Puzzle;
class Replay;
class UserInterface;

// The in-game pieces of the replay, puzzle, tutorial and build modes, on the HUD's canvas.

// The replay panel: the counter "{0} / {1}", back, play/pause, step and the speed button.
Replay& BuildReplayPanel(platform::Node* canvas, GameManager& game);
// The puzzle's title, right/wrong-move label and wrong-move display, and its menu (title,
// text, previous and next puzzle, restart, main menu, resume) with its input blocker.
Puzzle& BuildPuzzlePanel(platform::Node* canvas, GameManager& game);
// The tip box: message, previous, next and the "don't show this again" check box.
void BuildTipBox(platform::Node* canvas, UserInterface& ui, GameManager& game);
// Build mode's "Save the puzzle" button (the returned node, which the controller hides outside
// build mode); its name dialog is the scene's.
platform::Node* BuildSaveButtons(platform::Node* canvas, UserInterface& ui, GameManager& game);

}  // namespace stackmate
