// A whole session through SDL's real event path (events pushed into its queue, the dummy video
// driver, no window server): the terms, the main menu, a game against the computer placed and
// played by clicks, undo, the in-game menu, back to the main menu, a setting changed, and the
// program started again reading it back.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/game_manager.h"
#include "platform/input.h"
#include "scene/board_space.h"
#include "scene/piece_spawner.h"
#include "scene/table.h"
#include "sdl_fixture.h"
#include "settings/preferences.h"
#include "ui/menu_scene.h"
#include "ui/start_menu.h"
#include "widgets/check_button.h"
#include "widgets/select_button.h"

namespace stackmate::platform::sdl::test {
namespace {

class MenuEndToEndTest : public SdlTest {
  protected:
    MenuEndToEndTest() {
        width = 540;
        height = 960;
    }

    void Frames(double seconds, double step = 0.1) {
        for (double t = 0; t < seconds; t += step)
            engine->RunFrame(step);
    }
    void ClickAt(Vec2 p) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            PushMouse(type, x, y);
        engine->RunFrame(0.02);
    }
    // A node of the screen canvas, clicked at its centre.
    void Click(const Node* node) {
        ASSERT_NE(node, nullptr);
        const Vec3 c = node->WorldPosition();
        ClickAt(CanvasToScreen({c.x, c.y}, engine->ScreenSize()));
    }
    void ClickMenu(const std::string& name) {
        StartMenu* menu = StartMenu::instance;
        ASSERT_NE(menu, nullptr);
        Click(menu->menus[menu->activeMenu]->Find(name));
    }
    void ClickSquare(Vec2i s) {
        Scene* scene = engine->scenes.Current();
        const Vec3 world = BoardToWorld({s.x + 0.5f, s.y + 0.5f, 0});
        ClickAt(scene->camera.WorldToScreen(world, engine->ScreenSize()));
    }
    Table& GameTable() { return *engine->scenes.Current()->root.Find("Table")->Get<Table>(); }

    // A square the selected reserve piece may be placed on.
    Vec2i Allowed() {
        Table& table = GameTable();
        const auto& p = table.positions;
        const auto listed = [&p](Vec2i s) { return std::find(p.begin(), p.end(), s) != p.end(); };
        if (!listed({-1, -1})) return p.front();
        GameManager* game = GameManager::instance;
        const int row = table.selected->owner == 0 ? 0 : game->Tiles() - 1;
        for (int r = 0; r < 3; ++r)
            for (int y = 0; y < game->Tiles(); ++y) {
                const Vec2i s{row == 0 ? r : row - r, y};
                if (!listed(s) && game->GetPiece(s) == nullptr) return s;
            }
        return {-1, -1};
    }

    // The person (side 0) places by clicks until the free moves begin; the computer answers.
    void PlaceByClicks() {
        GameManager* game = GameManager::instance;
        for (int guard = 0; guard < 400 && game->State() != FREE_MOVES; ++guard) {
            if (game->Player() != 0 || game->IsPieceMoving()) {
                Frames(0.3);
                continue;
            }
            Table& table = GameTable();
            if (table.selected == nullptr) {
                MENU_PieceSpawner* reserve =
                    engine->scenes.Current()->root.Find("MENU_Spawner0")->Get<MENU_PieceSpawner>();
                for (int n = 1; n <= 12 && table.selected == nullptr; ++n)
                    if (Node* button = reserve->Button(n); button != nullptr && button->active)
                        Click(button);
                ASSERT_NE(table.selected, nullptr) << "a reserve button selects a piece";
            }
            const Vec2i square = Allowed();
            ASSERT_NE(square.x, -1);
            ClickSquare(square);
            Frames(0.3);
        }
        ASSERT_EQ(game->State(), FREE_MOVES);
    }

    // One move of the person by two clicks, then the computer's answer.
    void MoveByClicks() {
        GameManager* game = GameManager::instance;
        for (int guard = 0; guard < 50 && (game->Player() != 0 || game->IsPieceMoving()); ++guard)
            Frames(0.3);
        ASSERT_EQ(game->Player(), 0);
        const size_t before = game->Turns().size();
        const std::vector<Piece*> movable = game->GetMoves();
        ASSERT_FALSE(movable.empty());
        Piece* piece = movable.front();
        const std::vector<Vec2i> targets = game->CalculateMoves(piece);
        ASSERT_FALSE(targets.empty());
        ClickSquare(game->Live().SquareOf(piece));
        ClickSquare(targets.front());
        Frames(0.5);
        EXPECT_GT(game->Turns().size(), before);
    }
};

TEST_F(MenuEndToEndTest, FromTheTermsThroughAGameToAStoredSettingReadAfterARestart) {
    if (!engine) return;
    StartProgram(*engine, {});
    engine->RunFrame(0.02);
    // The tutorial's offer before the first computer game was answered before.
    engine->preferences->SetInt(Preferences::KEY_TUTORIAL_GAME, 1);
    StartMenu* menu = StartMenu::instance;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->activeMenu, StartMenu::MENU_AGREEMENT);
    ClickMenu("BUTTON_Agree");
    ASSERT_EQ(menu->activeMenu, StartMenu::MENU_MAIN);

    ClickMenu("BUTTON_1");  // Versus Computer
    ASSERT_EQ(menu->activeMenu, StartMenu::MENU_COMPUTER);
    ASSERT_EQ(menu->SELECT_FormationType->GetOption(), 1) << "generated by default";
    ClickMenu("SELECT_FormationType/left");  // placed by hand
    ASSERT_EQ(menu->SELECT_FormationType->GetOption(), 0);
    ClickMenu("BUTTON_Start");
    engine->RunFrame(0.02);
    ASSERT_EQ(engine->scenes.CurrentIndex(), 1);
    GameManager* game = GameManager::instance;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Mode(), VERSUS_AI);

    PlaceByClicks();
    MoveByClicks();
    MoveByClicks();
    for (int guard = 0; guard < 50 && (game->Player() != 0 || game->IsPieceMoving()); ++guard)
        Frames(0.3);
    const size_t before = game->Turns().size();
    Click(engine->scenes.Current()->root.Find("BUTTON_Undo"));
    Frames(0.5);
    EXPECT_LT(game->Turns().size(), before) << "undo takes moves back";

    Click(engine->scenes.Current()->root.Find("BUTTON_Menu"));
    Node* gameMenu = engine->scenes.Current()->root.Find("MENU_GameEnded");
    ASSERT_TRUE(gameMenu->active);
    Click(gameMenu->Find("BUTTON_MainMenu"));
    engine->RunFrame(0.02);
    ASSERT_EQ(engine->scenes.CurrentIndex(), MENU_SCENE);
    menu = StartMenu::instance;
    EXPECT_EQ(menu->activeMenu, StartMenu::MENU_MAIN) << "the terms are not asked again";

    ClickMenu("BUTTON_9");  // Settings
    ASSERT_EQ(menu->activeMenu, StartMenu::MENU_SETTINGS);
    ASSERT_TRUE(menu->CHECK_Undo->GetOption());
    ClickMenu("CHECK_53");  // the "Allow undo" row
    EXPECT_FALSE(menu->CHECK_Undo->GetOption());
    ClickMenu("BUTTON_Save");
    EXPECT_EQ(menu->activeMenu, StartMenu::MENU_MAIN);

    // The program again, on the same preference file.
    engine.reset();
    SetUp();
    ASSERT_NE(engine, nullptr);
    StartProgram(*engine, {});
    menu = StartMenu::instance;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->activeMenu, StartMenu::MENU_MAIN);
    EXPECT_FALSE(menu->CHECK_Undo->GetOption());
    EXPECT_EQ(menu->SELECT_FormationType->GetOption(), 0);
    EXPECT_EQ(engine->preferences->GetInt(Preferences::KEY_UNDO), 0);
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
