#include "platform/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/headless_test.h"

namespace stackmate::platform {
namespace {

// A scene with pointer areas that log their events as "name:Kind".
class PointerTest : public test::HeadlessTest {
  protected:
    PointerTest() {
        engine.scenes.Register(1, [](Scene&) {});
        engine.scenes.LoadSceneNow(1);
        scene = engine.scenes.Current();
    }

    Node* Area(Node& parent, const std::string& name, Vec3 position, Vec2 size) {
        Node* node = parent.AddChild(name);
        node->localPosition = position;
        node->pointer = PointerArea{
            size, [this, name](const PointerEvent& e) {
                static const char* kinds[] = {"Click", "Down", "Up", "Drag", "Enter", "Exit"};
                events.push_back(name + ":" + kinds[static_cast<int>(e.kind)]);
                lastWorld = e.world;
            }};
        return node;
    }

    Scene* scene = nullptr;
    std::vector<std::string> events;
    Vec3 lastWorld;
};

TEST_F(PointerTest, TopMostAreaGetsThePointer) {
    // Default camera: 10 world units high on a 540x960 screen, 96 pixels a unit; (270, 480)
    // shows (0, 0).
    Node& root = scene->root;
    Node* high = Area(root, "high", {0, 0, 0}, {2, 2});
    high->sortingOrder = 5;
    Area(root, "later", {0, 0, 0}, {2, 2});
    Node* group = root.AddChild("group");
    Node* hiddenInGroup = Area(*group, "hidden", {0, 0, 0}, {2, 2});
    hiddenInGroup->sortingOrder = 9;
    group->active = false;
    Node* disabled = Area(root, "disabled", {0, 0, 0}, {2, 2});
    disabled->sortingOrder = 9;
    disabled->pointer->enabled = false;

    const Vec2 centre{270, 480}, size{540, 960};
    EXPECT_EQ(PointerInput::HitTest(*scene, centre, size), high);
    high->sortingOrder = 0;  // a tie: the later node in tree order wins
    EXPECT_EQ(PointerInput::HitTest(*scene, centre, size)->Name(), "later");
    group->active = true;
    EXPECT_EQ(PointerInput::HitTest(*scene, centre, size), hiddenInGroup);
    // Outside every area: 1.2 world units right of the centre.
    EXPECT_EQ(PointerInput::HitTest(*scene, {270 + 1.2f * 96, 480}, size), nullptr);
}

TEST_F(PointerTest, ClickOnlyWhenReleasedOverThePressedArea) {
    Area(scene->root, "left", {-1.5f, 0, 0}, {2, 2});
    Area(scene->root, "right", {1.5f, 0, 0}, {2, 2});
    const float leftX = 270 - 1.5f * 96, rightX = 270 + 1.5f * 96;

    engine.Tap({leftX, 480});
    EXPECT_EQ(events,
              (std::vector<std::string>{"left:Enter", "left:Down", "left:Up", "left:Click"}));
    events.clear();

    engine.PointerDown({leftX, 480});
    engine.PointerMove({rightX, 470});
    engine.PointerUp({rightX, 470});
    EXPECT_EQ(events, (std::vector<std::string>{"left:Down", "left:Exit", "right:Enter",
                                                "left:Drag", "left:Up"}));
    EXPECT_NEAR(lastWorld.x, -1.5f + 3, 1e-4);  // the Up came with the pointer's world point
    EXPECT_NEAR(lastWorld.y, 10.0f / 96, 1e-4);
    events.clear();

    engine.PointerMove({270, 100});  // off both areas
    EXPECT_EQ(events, std::vector<std::string>{"right:Exit"});
}

TEST_F(PointerTest, HandlerMayDestroyItsOwnNodeAndInactiveNodesGetNothing) {
    Node* closer = Area(scene->root, "closer", {0, 0, 0}, {2, 2});
    closer->pointer->onEvent = [closer](const PointerEvent& e) {
        if (e.kind == PointerEventKind::Down) closer->Destroy();
    };
    engine.Tap({270, 480});
    EXPECT_EQ(scene->root.ChildCount(), 0u);
    EXPECT_EQ(engine.pointer.Pressed(), nullptr);

    Node* sleeping = Area(scene->root, "sleeping", {0, 0, 0}, {2, 2});
    sleeping->active = false;
    engine.Tap({270, 480});
    EXPECT_TRUE(events.empty());
}

TEST_F(PointerTest, ScreenSpaceButtonInCanvasPixelsScaledToTheWindow) {
    Node* canvas = scene->root.AddChild("canvas");
    canvas->space = Space::Screen;
    Area(*canvas, "button", {270, 100, 0}, {100, 40});  // bottom centre of the 540x960 canvas

    struct Case {
        Vec2 window;
        Vec2 press;
        bool hits;
    };
    const Case cases[] = {
        {{540, 960}, {270, 860}, true},   // the reference size: canvas y is flipped
        {{540, 960}, {270, 100}, false},  // the same height from the top
        {{1080, 1920}, {540, 1720}, true},
        {{1080, 1920}, {270, 860}, false},
        // Wider than the canvas: scale 1 by height, 270 pixels of margin on either side.
        {{1080, 960}, {540, 860}, true},
        {{1080, 960}, {270, 860}, false},
    };
    for (const Case& c : cases) {
        engine.Device().SetScreenSize(c.window);
        events.clear();
        engine.Tap(c.press);
        const bool pressed = std::find(events.begin(), events.end(), "button:Down") != events.end();
        EXPECT_EQ(pressed, c.hits) << c.window.x << "x" << c.window.y;
    }
    engine.Device().SetScreenSize({1080, 1920});
    EXPECT_EQ(engine.ScreenPointOf(*canvas->Find("button")), (Vec2{540, 1720}));
}

TEST_F(PointerTest, WorldSquareThroughARotatedCamera) {
    // Camera rotated 180 degrees (player 1's view): world (2, 1) shows at view (-2, -1).
    scene->camera.rotation = 180;
    Node* square = Area(scene->root, "square", {2, 1, 0}, {1, 1});
    const Vec2 size{540, 960};
    const Vec2 seenAt{270 - 2 * 96, 480 + 1 * 96};
    const Vec3 world = scene->camera.ScreenToWorld(seenAt, size);
    EXPECT_NEAR(world.x, 2, 1e-4);
    EXPECT_NEAR(world.y, 1, 1e-4);
    const Vec2 back = scene->camera.WorldToScreen({2, 1, 0}, size);
    EXPECT_NEAR(back.x, seenAt.x, 1e-3);
    EXPECT_NEAR(back.y, seenAt.y, 1e-3);

    EXPECT_EQ(PointerInput::HitTest(*scene, seenAt, size), square);
    EXPECT_EQ(PointerInput::HitTest(*scene, {270 + 2 * 96, 480 - 1 * 96}, size), nullptr);

    // A long thin bar turned by 90 degrees and scaled: it now stands upright.
    scene->camera.rotation = 0;
    scene->camera.position = {2, 1, 0};
    Node* bar = Area(scene->root, "bar", {2, 1, 0}, {2, 0.25f});
    bar->localRotation = 90;
    bar->localScale = {2, 1, 1};
    EXPECT_EQ(PointerInput::HitTest(*scene, {270, 480 - 1.8f * 96}, size), bar);
    EXPECT_EQ(PointerInput::HitTest(*scene, {270 + 1.8f * 96, 480}, size), nullptr);
}

}  // namespace
}  // namespace stackmate::platform
