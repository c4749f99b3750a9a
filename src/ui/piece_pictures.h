#pragma once

#include <string>

#include "platform/pictures.h"

namespace stackmate {

// The game's pictures: the pieces of every set rendered from their SVG drawings (piece_art.h),
// the board looks, the markers and the small icons of the HUD, the last ones drawn by code.
// Registering again replaces the pictures.
void RegisterGamePictures(platform::Pictures& pictures = platform::Pictures::Shared());
// The same when they are not registered yet or were drawn with another language's letters.
void EnsureGamePictures(platform::Pictures& pictures = platform::Pictures::Shared());
// How many piece sets the last registration made (the listed ones, at least PIECE_SKINS).
int RegisteredPieceSets();
// The pixel size piece pictures are first rendered at: sharp up to a square of 160 pixels (a
// board 1440 pixels across); the game scene renders them again at the size it shows them.
inline constexpr int PIECE_PICTURE_SIZE = 128;
// Renders the pieces of set `skin`, the board of look `look` and `tiles` squares and the
// markers again for squares of `squarePixels` window pixels (rounded up to a step, so that
// resizing a window renders anew only now and then). Only larger pictures are rendered:
// smaller squares draw the sharper ones scaled down. False when they were large enough.
bool RenderPicturesForSquares(int squarePixels, int skin, int look, int tiles,
                              platform::Pictures& pictures = platform::Pictures::Shared());
// The pixel size the pieces of a set were last rendered at.
int RenderedPieceSize(int skin);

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
