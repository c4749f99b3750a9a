// The game scene drawn off-screen in a phone-shaped and in two wide windows: every part where
// the layout puts it and inside the window, no text cut, and a screenshot of each (kept in
// screenshots/ of the test's folder) that shows the board in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "label_fit.h"
#include "language_screens.h"
#include "platform/input.h"
#include "scene/board_space.h"
#include "scene/views.h"
#include "sdl_fixture.h"
#include "settings/language.h"
#include "support/rect_text.h"
#include "ui/game_scene_layout.h"
#include "widgets/clickable.h"

namespace stackmate::platform::sdl::test {
namespace {

struct WindowCase {
    int width, height;
    LayoutShape shape;
    const char* name;
};

constexpr WindowCase kWindows[] = {
    {540, 960, LayoutShape::Portrait, "portrait"},
    {1280, 720, LayoutShape::Wide, "wide"},
    {1920, 1080, LayoutShape::Wide, "wide"},
};

// A node's drawn box in canvas units: its image or label box through its transforms.
Rect CanvasBox(const Node& node) {
    const Vec2 size = node.label ? node.label->size : node.image->size;
    const Vec3 a = node.LocalToWorld({-size.x / 2, -size.y / 2, 0});
    const Vec3 b = node.LocalToWorld({size.x / 2, size.y / 2, 0});
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

// Every drawn node under `root` (its image or label, active) inside `area`.
void ExpectDrawnInside(Node* root, const Rect& area, const std::string& where) {
    ASSERT_NE(root, nullptr) << where;
    root->Visit([&](Node& node) {
        if (!node.ActiveInHierarchy() || (!node.image && !node.label)) return;
        const Rect box = CanvasBox(node);
        EXPECT_TRUE(Contains(area, box))
            << where << ": " << node.Name() << " " << stackmate::test::RectText(box) << " outside "
            << stackmate::test::RectText(area);
    });
}

// Every visible part of the canvas inside the window, save the dimming layers that cover all.
void ExpectCanvasInsideWindow(Node& canvas, const Rect& screen, const std::string& where) {
    canvas.Visit([&](Node& node) {
        if (!node.ActiveInHierarchy() || (!node.image && !node.label)) return;
        if (node.label && node.label->text.empty()) return;
        const Rect box = CanvasBox(node);
        if (box.width >= screen.width && box.height >= screen.height) return;
        EXPECT_TRUE(Contains(screen, box))
            << where << ": " << node.Name() << " " << stackmate::test::RectText(box)
            << " outside the window";
    });
}

// Where the screenshots are kept: screenshots/ in the test's folder, or the temporary folder
// where that cannot be made.
std::filesystem::path ScreenshotFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error) / "screenshots";
    if (error || (std::filesystem::create_directories(folder, error), error))
        folder = std::filesystem::temp_directory_path();
    return folder;
}

int Luminance(Rgba p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

class GameLayoutScreenshotTest : public ::testing::Test {
  protected:
    void TearDown() override {
        fonts = FontSet();
        engine.reset();
    }
    // An off-screen engine of the window's size with a game of `mode` loaded in a language.
    bool Open(const WindowCase& w, GAME_TYPE mode = VERSUS_AI, int language = 0) {
        fonts = FontSet();
        engine.reset();
        SdlEngineOptions options;
        options.offscreen = true;
        options.width = w.width;
        options.height = w.height;
        options.preferenceFile = temp / "preferences";
        options.dataRoot = temp / "data";
        std::string error;
        engine = SdlEngine::Create(options, error);
        if (!engine) {
            unavailable = error;
            return false;
        }
        EXPECT_TRUE(fonts.LoadDefault()) << "DejaVu Sans is not installed";
        Language::Create().LoadLanguage(language);
        GameScreen(mode).load(*engine);
        engine->RunFrame(1.0 / 60);
        return true;
    }
    Scene& CurrentScene() { return *engine->scenes.Current(); }

    stackmate::test::TempDir temp;
    std::unique_ptr<SdlEngine> engine;
    FontSet fonts;
    std::string unavailable;
};

TEST_F(GameLayoutScreenshotTest, BothLayoutsPlaceEveryPartInTheWindowAndShowTheBoard) {
    const std::filesystem::path folder = ScreenshotFolder();
    for (const WindowCase& w : kWindows) {
        const std::string at = std::to_string(w.width) + "x" + std::to_string(w.height);
        if (!Open(w)) STACKMATE_SDL_UNAVAILABLE(unavailable);
        Scene& scene = CurrentScene();
        Node* canvas = scene.root.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        const GameSceneLayout* placer = canvas->Get<GameSceneLayout>();
        ASSERT_NE(placer, nullptr);
        const GameLayout& layout = placer->Current();
        EXPECT_EQ(layout.shape, w.shape) << at;
        const Vec2 window{static_cast<float>(w.width), static_cast<float>(w.height)};

        // The parts stand in their areas (each side's where the views have put it).
        const Views* views = scene.root.Find("Views")->Get<Views>();
        ASSERT_NE(views, nullptr);
        for (int side = 0; side < 2; ++side) {
            const std::string s = std::to_string(side);
            const int home = (side + views->BottomSide()) % 2;
            ExpectDrawnInside(canvas->Find("PlayerPanel" + s), layout.player[home], at);
            ExpectDrawnInside(canvas->Find("MENU_Spawner" + s), layout.reserve[home], at);
            ExpectDrawnInside(canvas->Find("Captured" + s), layout.captured[home], at);
            ExpectDrawnInside(canvas->Find("TurnStatus" + s), layout.turnSign[home], at);
        }
        for (const char* button : {"BUTTON_Menu", "BUTTON_Undo", "BUTTON_Tips", "BUTTON_Hint"})
            ExpectDrawnInside(canvas->Find(button), layout.toolbar, at);
        ExpectDrawnInside(canvas->Find("MoveList"), layout.moveListAlone, at);
        ExpectDrawnInside(canvas->Find("INFO"), layout.info, at);
        // The camera shows the board's squares over the board's area (from either side).
        const int tiles = 9;
        const Vec2 a =
            ScreenToCanvas(scene.camera.WorldToScreen(BoardToWorld({0, 0, 0}), window), window);
        const Vec2 b = ScreenToCanvas(
            scene.camera.WorldToScreen(BoardToWorld({tiles, tiles, 0}), window), window);
        EXPECT_NEAR(std::min(a.x, b.x), Left(layout.board), 1) << at;
        EXPECT_NEAR(std::min(a.y, b.y), Bottom(layout.board), 1) << at;
        EXPECT_NEAR(std::max(a.x, b.x), Right(layout.board), 1) << at;
        EXPECT_NEAR(std::max(a.y, b.y), Top(layout.board), 1) << at;
        ExpectCanvasInsideWindow(*canvas, layout.screen, at);
        ExpectLabelsFit(fonts, *canvas, CanvasScale(window), at);

        // The screenshot: the board's squares in two alternating colours where the layout has
        // them, the reserve's pieces drawn, and in a wide window nothing between the board
        // and the column.
        engine->RunFrame(1.0 / 60);
        const std::filesystem::path file =
            folder / ("game-" + std::string(w.name) + "-" + at + ".png");
        std::string error;
        ASSERT_TRUE(engine->SaveScreenshot(file, error)) << error;
        std::cout << "screenshot: " << file.string() << "\n";
        const PixelBuffer image = LoadPng(file);
        ASSERT_EQ(image.width, w.width);
        ASSERT_EQ(image.height, w.height);
        const auto pixel = [&](Vec2 canvasPoint) {
            const Vec2 p = CanvasToScreen(canvasPoint, window);
            return image.At(p.x, p.y);
        };
        const float square = layout.board.width / tiles;
        long light = 0, dark = 0;
        int lightCount = 0, darkCount = 0;
        for (int x = 0; x < tiles; ++x)
            for (int y = 0; y < tiles; ++y) {
                // Low in the square and left of its middle: below a piece, clear of the
                // coordinates and of the target dots.
                const Rgba p = pixel({Left(layout.board) + (y + 0.3f) * square,
                                      Bottom(layout.board) + (x + 0.06f) * square});
                EXPECT_FALSE(Near(p, SceneRenderer::BACKGROUND, 6)) << at << " square " << x << y;
                ((x + y) % 2 == 0 ? dark : light) += Luminance(p);
                ++((x + y) % 2 == 0 ? darkCount : lightCount);
            }
        EXPECT_GT(light / lightCount - dark / darkCount, 40) << at;
        int drawn = 0, samples = 0;
        const Rect& reserve = layout.reserve[0];
        for (float u = 0.02f; u < 1; u += 0.04f)
            for (float v = 0.02f; v < 1; v += 0.04f, ++samples)
                drawn += !Near(pixel({Left(reserve) + u * reserve.width,
                                      Bottom(reserve) + v * reserve.height}),
                               SceneRenderer::BACKGROUND, 6);
        EXPECT_GT(drawn, samples / 4) << at;
        if (w.shape == LayoutShape::Wide) {
            for (float v : {0.1f, 0.5f, 0.9f}) {
                EXPECT_TRUE(Near(pixel({Right(layout.board) + 5,
                                        Bottom(layout.board) + v * layout.board.height}),
                                 SceneRenderer::BACKGROUND, 2))
                    << at;
            }
        }

        // Every state of the game's HUD, menus and dialogs fits the window too.
        GameScreen(VERSUS_AI).walk(scene, [&](const std::string& state) {
            ExpectCanvasInsideWindow(*canvas, layout.screen, at + ", " + state);
            ExpectLabelsFit(fonts, *canvas, CanvasScale(window), at + ", " + state);
        });
    }
}

// The in-game menu dims the whole window as the main menu's dialogs do: the board's edge files,
// both reserves and the toolbar all darker, and its own box opaque over the board.
TEST_F(GameLayoutScreenshotTest, TheInGameMenuDimsTheWholeWindowBehindAnOpaqueBox) {
    for (const WindowCase& w : kWindows) {
        const std::string at = std::to_string(w.width) + "x" + std::to_string(w.height);
        if (!Open(w, VERSUS_PLAYER)) STACKMATE_SDL_UNAVAILABLE(unavailable);
        Scene& scene = CurrentScene();
        const GameLayout& layout = scene.root.Find("Canvas")->Get<GameSceneLayout>()->Current();
        const Vec2 window{static_cast<float>(w.width), static_cast<float>(w.height)};
        const float square = layout.board.width / 9;
        const Vec2 samples[] = {
            {Left(layout.board) + 0.3f * square, Bottom(layout.board) + 0.06f * square},
            {Right(layout.board) - 0.7f * square, Bottom(layout.board) + 0.06f * square},
            {Left(layout.board) + 0.3f * square, Top(layout.board) - 0.94f * square},
            {Right(layout.board) - 0.7f * square, Top(layout.board) - 0.94f * square},
            {Left(layout.reserve[1]) + 0.5f * layout.reserve[1].width,
             Bottom(layout.reserve[1]) + 0.5f * layout.reserve[1].height},
            {Left(layout.reserve[0]) + 0.5f * layout.reserve[0].width,
             Bottom(layout.reserve[0]) + 0.5f * layout.reserve[0].height},
        };
        const auto shot = [&](const std::string& name) {
            engine->RunFrame(1.0 / 60);
            const std::filesystem::path file = ScreenshotFolder() / (name + "-" + at + ".png");
            std::string error;
            EXPECT_TRUE(engine->SaveScreenshot(file, error)) << error;
            return LoadPng(file);
        };
        const PixelBuffer before = shot("menu-closed");
        Node* menuButton = scene.root.Find("BUTTON_Menu");
        ASSERT_NE(menuButton, nullptr);
        menuButton->Get<Clickable>()->OnClick();
        const PixelBuffer after = shot("menu-open");
        ASSERT_EQ(after.width, w.width);
        const auto pixel = [&](const PixelBuffer& image, Vec2 canvasPoint) {
            const Vec2 p = CanvasToScreen(canvasPoint, window);
            return image.At(p.x, p.y);
        };
        for (const Vec2& point : samples) {
            const int was = Luminance(pixel(before, point)), now = Luminance(pixel(after, point));
            // The dialogs' dimming leaves about a sixth of the light.
            EXPECT_LE(now, was / 4 + 2)
                << at << " at " << point.x << "," << point.y << " stays bright";
        }
        // Inside the box, the board does not show through: its squares read as one colour.
        const Node* box = scene.root.Find("Canvas/MENU_GameEnded");
        ASSERT_NE(box, nullptr);
        const Vec3 centre = box->WorldPosition();
        // In the box's left margin, beside the buttons and below the texts, a square apart.
        const Rgba a = pixel(after, {centre.x - 195, centre.y + 25});
        const Rgba b = pixel(after, {centre.x - 195, centre.y + 25 - square});
        EXPECT_LE(std::abs(Luminance(a) - Luminance(b)), 1) << at << " the box is see-through";
    }
}

// The modes with their own panels (the tutorial's tip box, the puzzle's line, the battle's
// controls) in a wide window: each in the window, over nothing it should not cover, uncut.
TEST_F(GameLayoutScreenshotTest, TheModesOwnPanelsFitTheWideLayout) {
    const std::filesystem::path folder = ScreenshotFolder();
    const WindowCase w = kWindows[1];
    const Vec2 window{static_cast<float>(w.width), static_cast<float>(w.height)};
    struct ModeCase {
        GAME_TYPE mode;
        const char* name;
        const char* panel;  // the mode's own panel, in the layout's area `part`
    };
    for (const ModeCase& m :
         {ModeCase{TUTORIAL, "tutorial", "TUTORIAL_Box"},
          ModeCase{PUZZLE, "puzzle", "PUZZLE_Panel"}, ModeCase{AI_BATTLE, "battle", "AIBattle"}}) {
        if (!Open(w, m.mode)) STACKMATE_SDL_UNAVAILABLE(unavailable);
        Scene& scene = CurrentScene();
        Node* canvas = scene.root.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        const GameLayout& layout = canvas->Get<GameSceneLayout>()->Current();
        ASSERT_EQ(layout.shape, LayoutShape::Wide);
        const Rect area = m.mode == TUTORIAL ? layout.tipBox
                          : m.mode == PUZZLE ? layout.puzzleInfo
                                             : layout.toolbar;
        ExpectDrawnInside(canvas->Find(m.panel), area, m.name);
        // The move list leaves the puzzle's line its place.
        if (m.mode == PUZZLE) ExpectDrawnInside(canvas->Find("MoveList"), layout.moveList, m.name);
        ExpectCanvasInsideWindow(*canvas, layout.screen, m.name);
        ExpectLabelsFit(fonts, *canvas, CanvasScale(window), m.name);
        engine->RunFrame(1.0 / 60);
        std::string error;
        const std::filesystem::path file = folder / ("game-wide-" + std::string(m.name) + ".png");
        ASSERT_TRUE(engine->SaveScreenshot(file, error)) << error;
        std::cout << "screenshot: " << file.string() << "\n";
    }
}

// Every language's texts fit the wide layout's boxes, drawn at their scale, in every state.
TEST_F(GameLayoutScreenshotTest, EveryLanguageFitsTheWideLayout) {
    const WindowCase w = kWindows[2];
    const Vec2 window{static_cast<float>(w.width), static_cast<float>(w.height)};
    for (int language = 0; language < Language::LANGUAGES; ++language) {
        if (!Open(w, VERSUS_AI, language)) STACKMATE_SDL_UNAVAILABLE(unavailable);
        Scene& scene = CurrentScene();
        Node* canvas = scene.root.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        const Rect screen = canvas->Get<GameSceneLayout>()->Current().screen;
        const std::string where = std::string(Language::language_prefix[language]);
        GameScreen(VERSUS_AI).walk(scene, [&](const std::string& state) {
            ExpectCanvasInsideWindow(*canvas, screen, where + ", " + state);
            ExpectLabelsFit(fonts, *canvas, CanvasScale(window), where + ", " + state);
        });
    }
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
