/*
 * Keeps one red marker that each turn status moves to the checked king's square or parks out of
 * use.
 */
#include "ui/check_marker.h"

#include "scene/markers.h"
#include "ui/hud_widgets.h"

namespace stackmate {

void CheckMarker::Build(platform::Node* world) {
    MarkerStyle style;
    style.picture = "marker/fill";
    style.tint = {0.95f, 0.1f, 0.1f, 0.55f};
    // Under the pieces and over the last move's marks.
    marker_ = CreateMarker(world, "MARKER_check", style, kUnderMarkerOrder + 2);
    ParkMarker(marker_);
}

void CheckMarker::OnTurnStatus(const TurnStatus& status) {
    if (marker_ == nullptr) return;
    // A negative x means no square, so a check reported without a king's position parks the marker
    // too.
    square_ = status.check && status.king.x >= 0 ? status.king : Vec2i{-1, -1};
    if (square_.x >= 0)
        PlaceMarker(marker_, square_);
    else
        ParkMarker(marker_);
}

}  // namespace stackmate
