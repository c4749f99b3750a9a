#pragma once

#include "platform/node.h"
#include "platform/scene.h"

namespace stackmate::platform {

// Routes pointer input to the pointer area under the pointer, top-most first (the one drawn
// last). Both backends and the tests feed it, so scripted input takes the path of the mouse.
// Down goes to the area under the pointer; Drag goes to the area that got Down; Up goes to
// that area too, followed by Click when the pointer is still over it; Enter/Exit follow the
// hovered area as the pointer moves.
class PointerInput {
public:
    void Down(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId = 0);
    void Move(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId = 0);
    void Up(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId = 0);
    // The top-most active, enabled pointer area under the screen point, or null.
    static Node* HitTest(Scene& scene, Vec2 screen, Vec2 screenSize);
    // Reference canvas size that Screen-space nodes are laid out in.
    static constexpr Vec2 kCanvasSize{540, 960};

private:
    Node* pressed_ = nullptr;
    Node* hovered_ = nullptr;
};

// Converts a screen point to the coordinates of a node's space (world through the camera,
// or canvas pixels for Screen nodes, origin bottom-left).
Vec3 ScreenToSpace(const Scene& scene, Space space, Vec2 screen, Vec2 screenSize);

}  // namespace stackmate::platform
