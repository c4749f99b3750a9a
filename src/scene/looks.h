#pragma once

#include <string>

#include "platform/math.h"
#include "scene/markers.h"

namespace stackmate {

// The looks the game offers for the board, the pieces and the markers, named by the stored
// appearance options. The pictures behind these ids are registered by the interface.
inline constexpr int BOARD_LOOKS = 5;  // wood, plain, blue, dark, high contrast
inline constexpr int PIECE_SKINS = 3;  // the built-in piece sets, stored 1-based

// The board picture of look `look` for a board of `tiles` squares.
std::string BoardPictureId(int look, int tiles);
// The colour of the coordinates on board look `look`: readable on both kinds of square.
platform::Color CoordinateColor(int look);
// A piece picture: index = type + 14 x owner, of the stored skin.
std::string PiecePictureId(int skin, int index);
// The set of piece pictures of a skin, as used by <sprite=N> in labels.
std::string PieceSetId(int skin);
// The marker of the side to move.
std::string TurnMarkerPictureId(int skin);
inline const char* const SELECT_MARKER_PICTURE = "marker/select";

// The four board markers whose looks the player chooses.
enum class MarkerKind { Select, LastMove, Move, Attacked };
inline constexpr int MARKER_KINDS = 4;
// How many looks a marker kind offers, and look `n` of it (the stored option; false when there
// is none).
int MarkerLookCount(MarkerKind kind);
bool FindMarkerLook(MarkerKind kind, int n, MarkerStyle& style);
// The marker of the squares a refused turn names (a red frame).
MarkerStyle RefusalMarkerLook();
// The marker of a kept move's squares while it waits (blue corners).
MarkerStyle KeptMoveMarkerLook();

}  // namespace stackmate
