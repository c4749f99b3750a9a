#include "rules/player_turns.h"

#include "settings/format.h"
#include "settings/language.h"

namespace stackmate {

namespace {

// A file letter: 'A' + y.
std::string FileLetter(int y) {
    return std::string(1, static_cast<char>('A' + y));
}

long long PictureOf(const Piece* piece) {
    return piece ? piece->PictureIndex() : -1;
}

}  // namespace

std::string PlayerTurns::Move2String() const {
    const long long picture = PictureOf(piece);
    if (type == NEW_PIECE) {
        return Format(Language::Message(MESSAGE_NEW_PIECE_NOTATION),
                      {picture, static_cast<long long>(originalPos.x + 1),
                       FileLetter(originalPos.y), static_cast<long long>(originalPos.z + 1)});
    }
    const std::string capture =
        type == CAPTURE
            ? Format(Language::Message(MESSAGE_CAPTURE_NOTATION), {PictureOf(otherPiece)})
            : std::string(" ");
    return Format(
        Language::Message(MESSAGE_MOVE_NOTATION),
        {picture, static_cast<long long>(originalPos.x + 1), FileLetter(originalPos.y),
         static_cast<long long>(originalPos.z + 1), static_cast<long long>(destinationPos.x + 1),
         FileLetter(destinationPos.y), static_cast<long long>(destinationPos.z + 1), capture});
}

}  // namespace stackmate
