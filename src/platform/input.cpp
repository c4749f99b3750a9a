/*
 * Converts between window, canvas and scene coordinates, finds the pointer area under a point and
 * turns raw pointer calls into area events. Down, Move and Up share two node references, the
 * pressed and the hovered area, and pass through UpdateHover, which sends Exit and Enter. Handlers
 * may change the tree, so references are read again and hit tests repeated after a handler has
 * run.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace stackmate::platform {

float CanvasScale(Vec2 screenSize) {
    return std::min(screenSize.x / PointerInput::kCanvasSize.x,
                    screenSize.y / PointerInput::kCanvasSize.y);
}

// In a 1080 x 1200 window the scale is min(2, 1.25) = 1.25, the side margins are 202.5 and the
// vertical ones 0, so screen (540, 300) becomes canvas (270, 720). The y axis flips.
Vec2 ScreenToCanvas(Vec2 screen, Vec2 screenSize) {
    const float scale = CanvasScale(screenSize);
    // A window of zero width or height would otherwise divide by zero.
    if (!(scale > 0)) return {};
    const float marginX = (screenSize.x - PointerInput::kCanvasSize.x * scale) / 2;
    const float marginY = (screenSize.y - PointerInput::kCanvasSize.y * scale) / 2;
    return {(screen.x - marginX) / scale, (screenSize.y - screen.y - marginY) / scale};
}

Vec2 CanvasToScreen(Vec2 canvas, Vec2 screenSize) {
    const float scale = CanvasScale(screenSize);
    const float marginX = (screenSize.x - PointerInput::kCanvasSize.x * scale) / 2;
    const float marginY = (screenSize.y - PointerInput::kCanvasSize.y * scale) / 2;
    return {canvas.x * scale + marginX, screenSize.y - (canvas.y * scale + marginY)};
}

Vec3 ScreenToSpace(const Scene& scene, Space space, Vec2 screen, Vec2 screenSize) {
    if (space == Space::Screen) {
        const Vec2 canvas = ScreenToCanvas(screen, screenSize);
        return {canvas.x, canvas.y, 0};
    }
    return scene.camera.ScreenToWorld(screen, screenSize);
}

Vec2 SpaceToScreen(const Scene& scene, Space space, Vec3 point, Vec2 screenSize) {
    if (space == Space::Screen) return CanvasToScreen({point.x, point.y}, screenSize);
    return scene.camera.WorldToScreen(point, screenSize);
}

namespace {

bool Contains(const Node& node, const Vec3& spacePoint) {
    // In the node's own coordinates the area is centred on the origin; points on its edge count as
    // inside.
    const Vec3 local = node.WorldToLocal(spacePoint);
    const Vec2 half{node.pointer->size.x / 2, node.pointer->size.y / 2};
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

struct HitSearch {
    const Scene& scene;
    Vec2 screen;
    Vec2 screenSize;
    Node* best = nullptr;

    // Pre-order over the active part of the tree; a later node wins a tie in sortingOrder.
    void Visit(Node& node) {
        // An inactive node hides its whole subtree, whereas a disabled area below only rules out
        // itself and its children are still visited.
        if (!node.active) return;
        if (node.pointer && node.pointer->enabled &&
            (!best || node.sortingOrder >= best->sortingOrder)) {
            // Converted per node, since one tree can mix Screen nodes with others.
            const Vec3 point = ScreenToSpace(scene, node.EffectiveSpace(), screen, screenSize);
            if (Contains(node, point)) best = &node;
        }
        for (size_t i = 0; i < node.ChildCount(); ++i)
            Visit(*node.Child(i));
    }
};

// Sends one event; the handler is copied first so that it may destroy its own node.
void Send(Scene& scene, Node& node, PointerEventKind kind, Vec2 screen, Vec2 screenSize,
          int pointerId) {
    // The hit test ignores handlers, so an area without one still blocks the areas beneath it.
    if (!node.pointer || !node.pointer->onEvent) return;
    const PointerEvent event{
        kind, screen, ScreenToSpace(scene, node.EffectiveSpace(), screen, screenSize), pointerId};
    const auto handler = node.pointer->onEvent;
    handler(event);
}

}  // namespace

Node* PointerInput::HitTest(Scene& scene, Vec2 screen, Vec2 screenSize) {
    HitSearch search{scene, screen, screenSize};
    search.Visit(scene.root);
    return search.best;
}

void PointerInput::UpdateHover(Scene& scene, Node* hit, Vec2 screen, Vec2 screenSize,
                               int pointerId) {
    Node* previous = hovered_.Get();
    if (previous == hit) return;
    // Stored before Exit is sent, so the handler already sees the new hovered node, and the
    // reference turns null if the handler destroys it.
    hovered_ = NodeRef(hit);
    if (previous) Send(scene, *previous, PointerEventKind::Exit, screen, screenSize, pointerId);
    // The exit handler may have removed the new node.
    if (Node* entered = hovered_.Get())
        Send(scene, *entered, PointerEventKind::Enter, screen, screenSize, pointerId);
}

// A press on empty ground clears the pressed area, so the following Move and Up send no Drag, Up
// or Click.
void PointerInput::Down(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId) {
    Node* hit = HitTest(scene, screen, screenSize);
    UpdateHover(scene, hit, screen, screenSize, pointerId);
    pressed_ = NodeRef(hit);
    if (Node* pressed = pressed_.Get())
        Send(scene, *pressed, PointerEventKind::Down, screen, screenSize, pointerId);
}

void PointerInput::Move(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId) {
    UpdateHover(scene, HitTest(scene, screen, screenSize), screen, screenSize, pointerId);
    if (Node* pressed = pressed_.Get())
        Send(scene, *pressed, PointerEventKind::Drag, screen, screenSize, pointerId);
}

void PointerInput::Up(Scene& scene, Vec2 screen, Vec2 screenSize, int pointerId) {
    Node* pressed = pressed_.Get();
    // Cleared before the handlers run, so they see no pressed area, and a new press made by one of
    // them is kept.
    pressed_.Reset();
    if (pressed) {
        const NodeRef target(pressed);
        Send(scene, *pressed, PointerEventKind::Up, screen, screenSize, pointerId);
        pressed = target.Get();
        // The Up handler may have destroyed, hidden or covered the node; then there is no Click.
        if (pressed && HitTest(scene, screen, screenSize) == pressed)
            Send(scene, *pressed, PointerEventKind::Click, screen, screenSize, pointerId);
    }
    UpdateHover(scene, HitTest(scene, screen, screenSize), screen, screenSize, pointerId);
}

}  // namespace stackmate::platform
