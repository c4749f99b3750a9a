/*
 * Draws markers on board squares and keeps a pool of them for reuse. A marker is a plain node that
 * carries the position, with a first child that carries the picture, so restyling and moving do
 * not disturb each other. Showing a set of squares parks the previous set, then takes pool
 * children in order and creates more only when they run out.
 */
#include "scene/markers.h"

#include "scene/board_space.h"

namespace stackmate {

using platform::Node;

Node* CreateMarker(Node* parent, const std::string& name, const MarkerStyle& style,
                   int sortingOrder) {
    Node* marker = parent->AddChild(name);
    Node* drawing = marker->AddChild("drawing");
    // Half a square in from the marker's origin, which centres the picture when the marker stands
    // on the square's corner.
    drawing->localPosition = BoardToWorld({0.5f, 0.5f, 0});
    drawing->sortingOrder = sortingOrder;
    drawing->image.emplace();
    ApplyMarkerStyle(marker, style);
    ParkMarker(marker);
    return marker;
}

void ApplyMarkerStyle(Node* marker, const MarkerStyle& style, MarkerTarget target) {
    if (marker == nullptr || marker->ChildCount() == 0) return;
    Node* drawing = marker->Child(0);
    if (!drawing->image) drawing->image.emplace();
    // A stack or capture without a picture of its own falls back to the plain picture, and such a
    // capture also keeps the plain tint.
    const bool stack = target == MarkerTarget::Stack && !style.stackPicture.empty();
    const bool capture = target == MarkerTarget::Capture && !style.capturePicture.empty();
    drawing->image->picture = stack     ? style.stackPicture
                              : capture ? style.capturePicture
                                        : style.picture;
    drawing->image->tint = capture ? style.captureTint : style.tint;
    drawing->image->size = {style.size, style.size};
}

void PlaceMarker(Node* marker, Vec2i square) {
    marker->localPosition =
        BoardToWorld({static_cast<float>(square.x), static_cast<float>(square.y), 0});
    marker->active = true;
}

void ParkMarker(Node* marker) {
    marker->localPosition = {0, 0, 0};
    marker->active = false;
}

Vec2i MarkerSquare(const Node* marker) {
    return SquareOf(WorldToBoard(marker->localPosition));
}

Markers::Markers(Node* poolNode, MarkerStyle style, int sortingOrder)
    : pool(poolNode), templateStyle(std::move(style)), sortingOrder_(sortingOrder) {}

void Markers::Show(const std::vector<Vec2i>& squares) {
    Show(squares, std::vector<MarkerTarget>(squares.size(), MarkerTarget::Empty));
}

void Markers::Show(const std::vector<Vec2i>& squares, const std::vector<MarkerTarget>& targets) {
    if (!usedMarkers.empty()) Hide();
    if (pool == nullptr) return;
    for (size_t i = 0; i < squares.size(); ++i) {
        // A created marker becomes the pool's next child, so index i stays valid for the squares
        // that follow.
        Node* marker = i < pool->ChildCount()
                           ? pool->Child(i)
                           : CreateMarker(pool, "marker", templateStyle, sortingOrder_);
        const MarkerTarget target = i < targets.size() ? targets[i] : MarkerTarget::Empty;
        ApplyMarkerStyle(marker, templateStyle, target);
        PlaceMarker(marker, squares[i]);
        usedMarkers.push_back(marker);
        usedTargets.push_back(target);
    }
}

void Markers::Hide() {
    for (Node* marker : usedMarkers)
        ParkMarker(marker);
    usedMarkers.clear();
    usedTargets.clear();
}

void Markers::SetStyle(const MarkerStyle& style) {
    templateStyle = style;
    if (pool == nullptr) return;
    for (size_t i = 0; i < pool->ChildCount(); ++i)
        ApplyMarkerStyle(pool->Child(i), style);
    // The loop above gave the whole pool the empty-square look; markers in use now get back the
    // look of their own target.
    for (size_t i = 0; i < usedMarkers.size(); ++i)
        ApplyMarkerStyle(usedMarkers[i], style, usedTargets[i]);
}

}  // namespace stackmate
