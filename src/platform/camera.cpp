#include "platform/camera.h"

#include <numbers>

namespace stackmate::platform {
namespace {

Vec2 Rotate(float x, float y, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
}

bool Usable(Vec2 screenSize) {
    return screenSize.x > 0 && screenSize.y > 0;
}

}  // namespace

// The view spans 2 * orthographicSize world units vertically and that times the aspect
// horizontally; a point of the view is turned by the camera's rotation into the world.
// The result lies on the plane z = 0.
Vec3 Camera::ScreenToWorld(Vec2 screen, Vec2 screenSize) const {
    if (!Usable(screenSize)) return {position.x, position.y, 0};
    const float aspect = screenSize.x / screenSize.y;
    const float viewX = (screen.x / screenSize.x * 2 - 1) * orthographicSize * aspect;
    const float viewY = (1 - screen.y / screenSize.y * 2) * orthographicSize;
    const Vec2 turned = Rotate(viewX, viewY, rotation);
    return {position.x + turned.x, position.y + turned.y, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 screenSize) const {
    if (!Usable(screenSize) || orthographicSize == 0) return {screenSize.x / 2, screenSize.y / 2};
    const float aspect = screenSize.x / screenSize.y;
    const Vec2 view = Rotate(world.x - position.x, world.y - position.y, -rotation);
    return {(view.x / (orthographicSize * aspect) + 1) / 2 * screenSize.x,
            (1 - view.y / orthographicSize) / 2 * screenSize.y};
}

}  // namespace stackmate::platform
