#pragma once

#include <string>
#include <string_view>

namespace stackmate {

// What a script driving the game from outside (the browser tests through the page) needs to
// know to press where a person would: the game's state and the screen points of controls and
// squares, as a line of JSON. Queries:
//   "game"        the scene, the menu panel, the mode, state, side to move, turns, whether a
//                 piece moves or is selected, this device's side online (-1 offline)
//   "menu NAME"   a control of the open menu panel; "node NAME" any node of the scene
//   "reserve N"   reserve button N (from 1) of the side to move
//   "place"       a square the piece selected from the reserve may be placed on
//   "move"        the square of a movable piece and a square it may move to
//   "position"    the live position as a puzzle file's text (without the reserves)
// A point is {"x", "y"} in screen pixels; a query that finds nothing answers {"found": false}.
std::string ProbeGame(std::string_view query);

}  // namespace stackmate
