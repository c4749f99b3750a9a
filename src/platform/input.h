#pragma once

#include "platform/node.h"
#include "platform/scene.h"

namespace stackmate::platform {

// Routes pointer input to the pointer area under the pointer, top-most first (the one drawn
// last). Both backends and the tests feed it, so scripted input takes the path of the mouse.
// Down goes to the area under the pointer; Drag goes to the area that got Down; Up goes to
// that area too, followed by Click when the pointer is still over it; Enter/Exit follow the
// hovered area as the pointer moves. Top-most means the highest sortingOrder, ties going to the
// node later in tree pre-order; only active-in-hierarchy nodes with an enabled area are hit.
// One pointer is tracked at a time (a second Down replaces the first press).
class PointerInput {
  public:
    void Down(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId = 0);
    void Move(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId = 0);
    void Up(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId = 0);
    // The top-most active, enabled pointer area under the screen point, or null.
    static Node* HitTest(Scene& scene, Vec2 screen, Vec2 screenSize);
    // Reference canvas size that Screen-space nodes are laid out in.
    static constexpr Vec2 kCanvasSize{540, 960};

    // The area that got the last Down and has not had its Up yet (null when destroyed).
    Node* Pressed() const { return pressed_.Get(); }
    Node* Hovered() const { return hovered_.Get(); }

  private:
    void UpdateHover(Scene& scene, Node* hit, Vec2 screen, Vec2 screenSize, int pointerId);
    NodeRef pressed_;
    NodeRef hovered_;
};

// Converts a screen point to the coordinates of a node's space (world through the camera,
// or canvas pixels for Screen nodes, origin bottom-left).
Vec3 ScreenToSpace(const Scene& scene, Space space, Vec2 screen, Vec2 screenSize);
Vec2 SpaceToScreen(const Scene& scene, Space space, Vec3 point, Vec2 screenSize);

// The reference canvas is fitted into the window with one uniform scale (the smaller of
// width / 540 and height / 960) and centred; the margins are canvas coordinates outside
// 0..540 x 0..960. Window pixels have their origin top-left, canvas pixels bottom-left.
float CanvasScale(Vec2 screenSize);
Vec2 ScreenToCanvas(Vec2 screen, Vec2 screenSize);
Vec2 CanvasToScreen(Vec2 canvas, Vec2 screenSize);

}  // namespace stackmate::platform
