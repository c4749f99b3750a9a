/*
 * Writes turns and pieces as the one-line text of the move log, using message templates for the
 * wording. Move2String unpacks a turn record for TurnNotation, which formats a drop or a move.
 * Cells count from 0 and the text from 1, so x and z go up by one and y becomes a letter: x 3, y
 * 2, z 0 gives 4, C and 1.
 */
#include "settings/turn_notation.h"

#include "settings/format.h"
#include "settings/language.h"

namespace stackmate {

namespace {

// A file letter: 'A' + y.
std::string FileLetter(int y) {
    return std::string(1, static_cast<char>('A' + y));
}

// A record may hold no other piece; -1 stands in, and TurnNotation reads the captured picture only
// for a capture.
long long PictureOf(const Piece* piece) {
    return piece ? piece->PictureIndex() : -1;
}

}  // namespace

std::string PieceNotation(long long picture, Vec3i cell) {
    return Format("<sprite={0}> {1}/{2}",
                  {picture, SquareName({cell.x, cell.y}), static_cast<long long>(cell.z + 1)});
}

std::string TurnNotation(TURN_TYPE type, long long picture, Vec3i from, Vec3i to,
                         long long capturedPicture) {
    // A drop has one square, held in `from`; `to` and `capturedPicture` are not read.
    if (type == NEW_PIECE) {
        return Format(Language::Message(MESSAGE_NEW_PIECE_NOTATION),
                      {picture, static_cast<long long>(from.x + 1), FileLetter(from.y),
                       static_cast<long long>(from.z + 1)});
    }
    const std::string capture =
        type == CAPTURE ? Format(Language::Message(MESSAGE_CAPTURE_NOTATION), {capturedPicture})
                        : std::string(" ");
    std::string text = Format(Language::Message(MESSAGE_MOVE_NOTATION),
                              {picture, static_cast<long long>(from.x + 1), FileLetter(from.y),
                               static_cast<long long>(from.z + 1), static_cast<long long>(to.x + 1),
                               FileLetter(to.y), static_cast<long long>(to.z + 1), capture});
    // A plain move's blank stands where a capture's text would: it ends no line.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string Move2String(const PlayerTurns& turn) {
    return TurnNotation(turn.type, PictureOf(turn.piece), turn.originalPos, turn.destinationPos,
                        PictureOf(turn.otherPiece));
}

}  // namespace stackmate
