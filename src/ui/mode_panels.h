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
// "Save replay" in the in-game menu, and build mode's "Save puzzle" button (the returned node,
// which the controller hides outside build mode). Until the name dialog exists a save takes a
// generated name ("Replay 3", "Puzzle 2").
platform::Node* BuildSaveButtons(platform::Node* canvas, UserInterface& ui, GameManager& game);

}  // namespace stackmate
