#include "scene/looks.h"

#include <vector>

namespace stackmate {

std::string BoardPictureId(int look, int tiles) {
    return "board/" + std::to_string(look) + "/" + std::to_string(tiles);
}

platform::Color CoordinateColor(int look) {
    // Dark ink on the light looks, light ink on the dark one, black on high contrast.
    if (look == 3) return {0.92f, 0.92f, 0.92f, 0.9f};
    if (look == 4) return {0, 0, 0, 1};
    return {0.1f, 0.1f, 0.1f, 0.85f};
}

std::string PieceSetId(int skin) {
    return "piece/" + std::to_string(skin);
}

std::string PiecePictureId(int skin, int index) {
    return PieceSetId(skin) + "/" + std::to_string(index);
}

std::string TurnMarkerPictureId(int skin) {
    return "icon/" + std::to_string(skin) + "/0";
}

namespace {

using platform::Color;

constexpr Color GREEN{0.15f, 0.75f, 0.3f, 0.9f};
constexpr Color RED{0.92f, 0.15f, 0.15f, 0.9f};
constexpr Color YELLOW{1.0f, 0.85f, 0.1f, 1.0f};
constexpr Color ORANGE{1.0f, 0.5f, 0.08f, 0.95f};
constexpr Color BLUE{0.3f, 0.62f, 1.0f, 0.95f};
constexpr Color WHITE{1, 1, 1, 0.92f};

// The looks of each marker kind, in a fixed order: a stored option keeps its meaning when
// looks are added at the end. The option each preference starts with keeps the game's first
// look (selection 1, last move 2, moves 0, in danger 3). The selection and target markers are
// drawn over the pieces, so on an occupied square they only touch its edge or corners.
const std::vector<MarkerStyle>& Looks(MarkerKind kind) {
    static const std::vector<MarkerStyle> kSelect = {
        {"marker/frame", BLUE, 1, "", "", {}},
        {"marker/select", YELLOW, 1, "", "", {}},
        {"marker/corners", WHITE, 1, "", "", {}},
        {"marker/ring_outer", {0.3f, 0.9f, 0.4f, 1}, 1, "", "", {}},
        {"marker/select", ORANGE, 1, "", "", {}},
    };
    static const std::vector<MarkerStyle> kLastMove = {
        {"marker/fill", {0.95f, 0.85f, 0.2f, 0.45f}, 1, "", "", {}},
        {"marker/fill", {0.35f, 0.8f, 0.4f, 0.4f}, 1, "", "", {}},
        {"marker/fill", {0.3f, 0.6f, 1.0f, 0.45f}, 1, "", "", {}},
        {"marker/frame", {0.2f, 0.8f, 0.8f, 0.9f}, 1, "", "", {}},
        {"marker/corners", WHITE, 1, "", "", {}},
    };
    static const std::vector<MarkerStyle> kMove = {
        {"marker/dot", GREEN, 1, "marker/ring_outer", "marker/triangles", RED},
        {"marker/dot", {0.08f, 0.08f, 0.08f, 0.5f}, 1, "marker/ring_outer", "marker/corners", RED},
        {"marker/diamond", BLUE, 1, "marker/corners", "marker/ring_outer", RED},
        {"marker/square_dot", YELLOW, 1, "marker/frame", "marker/triangles", ORANGE},
        {"marker/ring_small", WHITE, 1, "marker/corners", "marker/ticks", RED},
    };
    static const std::vector<MarkerStyle> kAttacked = {
        {"marker/ring_outer", ORANGE, 1, "", "", {}},
        {"marker/fill", {0.9f, 0.15f, 0.15f, 0.4f}, 1, "", "", {}},
        {"marker/triangles", RED, 1, "", "", {}},
        {"marker/ring_outer", RED, 1, "", "", {}},
        {"marker/glow", {1, 0.2f, 0.2f, 0.85f}, 1, "", "", {}},
    };
    switch (kind) {
        case MarkerKind::Select:
            return kSelect;
        case MarkerKind::LastMove:
            return kLastMove;
        case MarkerKind::Move:
            return kMove;
        default:
            return kAttacked;
    }
}

}  // namespace

int MarkerLookCount(MarkerKind kind) {
    return static_cast<int>(Looks(kind).size());
}

bool FindMarkerLook(MarkerKind kind, int n, MarkerStyle& style) {
    const std::vector<MarkerStyle>& looks = Looks(kind);
    if (n < 0 || n >= static_cast<int>(looks.size())) return false;
    style = looks[n];
    return true;
}

MarkerStyle RefusalMarkerLook() {
    return {"marker/frame", RED, 1, "", "", {}};
}

MarkerStyle KeptMoveMarkerLook() {
    return {"marker/corners", BLUE, 1, "", "", {}};
}

}  // namespace stackmate
