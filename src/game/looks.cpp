/*
 * Builds picture ids from look, skin and size numbers, and finds the style of a marker by its
 * number in one fixed table.
 */
#include "game/looks.h"

#include <array>

namespace stackmate {

// Look 2 on a board of 9 tiles gives "board/2/9".
std::string BoardPictureId(int look, int tiles) {
    return "board/" + std::to_string(look) + "/" + std::to_string(tiles);
}

std::string PieceSetId(int skin) {
    return "piece/" + std::to_string(skin);
}

// Extends the set's id, so skin 3 with index 5 gives "piece/3/5".
std::string PiecePictureId(int skin, int index) {
    return PieceSetId(skin) + "/" + std::to_string(index);
}

std::string TurnMarkerPictureId(int skin) {
    return "icon/" + std::to_string(skin) + "/0";
}

bool FindMarkerMaterial(int n, MarkerStyle& style) {
    static const std::array<MarkerStyle, MARKER_LOOKS> kLooks = {{
        {"marker/dot", {0.15f, 0.75f, 0.3f, 0.9f}, 1.0f},
        {"marker/frame", {1.0f, 0.85f, 0.1f, 1.0f}, 1.0f},
        {"marker/fill", {0.3f, 0.6f, 1.0f, 0.45f}, 1.0f},
        {"marker/ring", {0.95f, 0.15f, 0.15f, 0.9f}, 1.0f},
        {"marker/fill", {0.2f, 0.8f, 0.4f, 0.4f}, 1.0f},
    }};
    // An index outside 0 to MARKER_LOOKS - 1 returns false and leaves `style` as the caller had
    // it.
    if (n < 0 || n >= MARKER_LOOKS) return false;
    style = kLooks[n];
    return true;
}

int MarkerLookCount(MarkerKind) {
    return MARKER_LOOKS;
}

// The kind is ignored here and in MarkerLookCount, so every kind shares the same looks.
bool FindMarkerLook(MarkerKind, int n, MarkerStyle& style) {
    return FindMarkerMaterial(n, style);
}

}  // namespace stackmate
