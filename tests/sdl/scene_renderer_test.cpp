#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/pictures.h"
#include "sdl_fixture.h"

namespace stackmate::platform::sdl::test {
namespace {

const Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1}, GREEN{0, 1, 0, 1}, YELLOW{1, 1, 0, 1},
    WHITE{1, 1, 1, 1}, MAGENTA{1, 0, 1, 1}, TEAL{0, 0.5f, 0.5f, 1};

Node* Rect(Node& parent, const char* name, Vec3 at, float size, Color tint, int order = 0,
           std::string picture = "") {
    Node* node = parent.AddChild(name);
    node->localPosition = at;
    node->sortingOrder = order;
    node->image = Image{std::move(picture), tint, {size, size}};
    return node;
}

// 200 x 200 pixels, a camera 10 world units high: 20 pixels a unit, world (0, 0) in the middle.
class SceneRendererTest : public SdlTest {
  protected:
    static void Build(Scene& scene) {
        scene.camera.orthographicSize = 5;
        Node& root = scene.root;
        // Drawn over the red one despite coming first in the tree: a higher sortingOrder.
        Rect(root, "blue", {-2, 2, 0}, 1, BLUE, 1);
        Rect(root, "red", {-2, 2, 0}, 2, RED, 0);
        // The same order: the later node is on top.
        Rect(root, "green", {2, 2, 0}, 2, GREEN, 3);
        Rect(root, "yellow", {2, 2, 0}, 1, YELLOW, 3);
        // Under an inactive parent: not drawn.
        Node* hidden = root.AddChild("hidden");
        hidden->active = false;
        Rect(*hidden, "white", {2, -2, 0}, 2, WHITE);
        // A picture multiplied by its tint.
        Pictures::Shared().Register("test/white", 2, 2, std::vector<uint8_t>(16, 255));
        Rect(root, "picture", {-2, -2, 0}, 2, TEAL, 0, "test/white");
        // A canvas rectangle, 100 canvas pixels square at canvas (270, 100).
        Node* canvas = root.AddChild("canvas");
        canvas->space = Space::Screen;
        Rect(*canvas, "magenta", {270, 100, 0}, 100, MAGENTA);
    }

    // The pixel where a world point is drawn with the camera unturned.
    static Vec2 At(float x, float y) { return {100 + x * 20, 100 - y * 20}; }
};

TEST_F(SceneRendererTest, DrawsBySortingOrderOnlyActiveNodesInTheirSpaces) {
    Scene& scene = Show(Build);
    PixelBuffer image = Capture();
    ASSERT_EQ(image.width, 200);

    const struct {
        const char* what;
        Vec2 at;
        Color color;
    } checks[] = {
        {"higher order on top", At(-2, 2), BLUE},
        {"lower order beneath", At(-2.8f, 2), RED},
        {"later of equal order on top", At(2, 2), YELLOW},
        {"earlier of equal order beneath", At(2.8f, 2), GREEN},
        {"inactive subtree", At(2, -2), SceneRenderer::BACKGROUND},
        {"tinted picture", At(-2, -2), TEAL},
        {"canvas node", CanvasToScreen({270, 100}, {200, 200}), MAGENTA},
        {"nothing", At(0, 0), SceneRenderer::BACKGROUND},
    };
    for (const auto& c : checks)
        EXPECT_TRUE(Near(image.At(c.at.x, c.at.y), c.color)) << c.what;

    // A camera turned by 180 degrees shows the world upside down; the canvas does not turn.
    scene.camera.rotation = 180;
    image = Capture();
    EXPECT_TRUE(Near(image.At(At(2, -2).x, At(2, -2).y), BLUE));
    EXPECT_TRUE(Near(image.At(At(-2, -2).x, At(-2, -2).y), YELLOW));
    EXPECT_TRUE(Near(image.At(At(2, 2).x, At(2, 2).y), TEAL));
    const Vec2 canvas = CanvasToScreen({270, 100}, {200, 200});
    EXPECT_TRUE(Near(image.At(canvas.x, canvas.y), MAGENTA));
}

TEST_F(SceneRendererTest, LabelsFollowTheirNodeAndRedrawWhenTheTextChanges) {
    Scene& scene = Show([](Scene& s) {
        s.camera.orthographicSize = 5;
        Node* node = s.root.AddChild("label");
        node->localPosition = {0, 2, 0};
        node->label = Label{"<b>WWWW</b>", WHITE, 1.5f, TextAlign::Center, {8, 2}, ""};
    });
    auto countText = [](const PixelBuffer& image, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width; ++x)
                n += !Near(image.At(x, y), SceneRenderer::BACKGROUND, 40);
        return n;
    };
    // The box spans world y 1..3, pixels 40..80.
    PixelBuffer image = Capture();
    const int upright = countText(image, 40, 80);
    EXPECT_GT(upright, 200);
    EXPECT_EQ(countText(image, 100, 200), 0);

    // Turned with the camera: the text is now below the centre.
    scene.camera.rotation = 180;
    image = Capture();
    EXPECT_EQ(countText(image, 40, 80), 0);
    EXPECT_GT(countText(image, 120, 160), 200);

    Node* node = scene.root.Find("label");
    node->label->text = "";
    EXPECT_EQ(countText(Capture(), 0, 200), 0);
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
