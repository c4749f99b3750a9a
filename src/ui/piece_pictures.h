#pragma once

#include <string>

#include "platform/pictures.h"

namespace stackmate {

// The game's pictures, drawn by code: piece tokens of every skin (a disc or rounded square in
// the owner's colour with the kind's letters), the board looks for 8 and 9 squares, the
// markers and the small icons of the HUD. Registering again replaces the pictures.
void RegisterGamePictures(platform::Pictures& pictures = platform::Pictures::Shared());

// The marker pictures ("marker/" + shape), white and tinted by the marker's look.
inline constexpr const char* MARKER_SHAPES[] = {
    "dot",     "ring",      "ring_outer", "ring_small", "fill",  "frame", "select",
    "corners", "triangles", "diamond",    "square_dot", "ticks", "glow"};
// A marker drawn on an occupied square leaves the disc of this radius clear (in half squares
// from the middle): the piece token and its symbol.
inline constexpr float MARKER_CLEAR_RADIUS = 0.84f;

// The letters a piece kind shows on its token ("K" for the king, "MG" for the major general).
std::string PieceLetters(int type);

}  // namespace stackmate
