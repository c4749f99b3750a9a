#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "rules/piece.h"
#include "rules/vec.h"

namespace stackmate {

// What a target marker stands on: an empty square, one of the mover's own pieces (a stack) or
// the other side's (a capture). Markers on pieces keep the middle of the square clear.
enum class MarkerTarget { Empty, Stack, Capture };

// The look of a board marker: drawn by its first child, `size` squares across. A target look
// may draw a stack and a capture differently (an empty picture: as on an empty square).
struct MarkerStyle {
    std::string picture;
    platform::Color tint;
    float size = 1.0f;
    std::string stackPicture;
    std::string capturePicture;
    platform::Color captureTint;
};

// A marker node at a square's corner whose first child carries the drawing over the square.
platform::Node* CreateMarker(platform::Node* parent, const std::string& name,
                             const MarkerStyle& style, int sortingOrder);
// Gives a marker (its drawing child) a look, as it is drawn on a target of that kind.
void ApplyMarkerStyle(platform::Node* marker, const MarkerStyle& style,
                      MarkerTarget target = MarkerTarget::Empty);
// Puts a marker on a square, or parks it hidden at its parent's origin.
void PlaceMarker(platform::Node* marker, Vec2i square);
void ParkMarker(platform::Node* marker);
// The square a shown marker stands on.
Vec2i MarkerSquare(const platform::Node* marker);

// A pool of markers that can be laid on any number of squares at once.
class Markers {
  public:
    Markers() = default;
    Markers(platform::Node* pool, MarkerStyle style, int sortingOrder);

    void Show(const std::vector<Vec2i>& squares);
    // Each square drawn as its target kind (`targets` runs beside `squares`).
    void Show(const std::vector<Vec2i>& squares, const std::vector<MarkerTarget>& targets);
    void Hide();

    // New markers are made with this look; changing it restyles the pooled markers too.
    void SetStyle(const MarkerStyle& style);

    platform::Node* pool = nullptr;
    MarkerStyle templateStyle;
    std::vector<platform::Node*> usedMarkers;
    std::vector<MarkerTarget> usedTargets;  // beside usedMarkers

  private:
    int sortingOrder_ = 0;
};

}  // namespace stackmate
