#pragma once

#include <string>

#include "platform/pictures.h"

namespace stackmate {

// The game's pictures, drawn by code: piece tokens of every skin (a disc or rounded square in
// the owner's colour with the kind's letters), the board looks for 8 and 9 squares, the
// markers and the small icons of the HUD. Registering again replaces the pictures.
void RegisterGamePictures(platform::Pictures& pictures = platform::Pictures::Shared());

// The letters a piece kind shows on its token ("K" for the king, "MG" for the major general).
std::string PieceLetters(int type);

}  // namespace stackmate
