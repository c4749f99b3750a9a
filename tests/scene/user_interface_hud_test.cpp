/*
 * Checks the player lines, the last-move line, the menu and the camera fit that UserInterface
 * controls. The fixture builds bare nodes and hands them to the interface; the tests call it and
 * read the nodes back. Game time and stored preferences belong to the engine of the headless base
 * class, so the menu tests watch timeScale and the camera test changes a preference between two
 * calls of Start.
 */
#include <gtest/gtest.h>

#include "scene/table_test_controller.h"
#include "scene/user_interface.h"
#include "settings/game_settings.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

using platform::Node;

// Gives the interface a minimal tree: text nodes get a label, which Text needs, and the others are
// plain nodes. root is declared before ui, so the nodes outlive the interface that points to them.
class HudTest : public test::HeadlessTest {
  protected:
    HudTest() {
        auto label = [this](const char* name) {
            Node* n = root.AddChild(name);
            n->label.emplace();
            return n;
        };
        for (int side = 0; side < 2; ++side) {
            ui.TEXT_PlayerName[side] = label("name");
            ui.TEXT_PlayerTimer[side] = label("clock");
            ui.TEXT_ONLINE_PlayerTimer[side] = label("pieces");
            ui.PlayerTurn[side] = root.AddChild("turn");
        }
        ui.INFO = label("info");
        ui.TEXT_LastMove = label("last");
        ui.TEXT_Interact = label("interact");
        ui.TEXT_MenuTitle = label("title");
        ui.TEXT_MenuDescription = label("description");
        ui.MENU_GameEnded = root.AddChild("menu");
        ui.MENU_GameEnded->active = false;
        ui.coll = root.AddChild("overlay");
        ui.BUTTON_Pause = root.AddChild("pause");
        ui.camera = &camera;
        ui.controller = &game;
    }
    static std::string Text(const Node* n) { return n->label->text; }

    Node root{"root"};
    platform::Camera camera;
    test::TableTestController game;
    UserInterface ui;
};

TEST(HudClockTest, MinutesAndTwoDigitSecondsAndTenthsUnderTenSeconds) {
    // Tenths appear below 10 seconds, so 10 gives 0 : 10 while 9.97 gives 0 : 09.9. Fractions are
    // cut, not rounded (125.9 reads 2 : 05), minutes do not roll over into hours (3600 reads 60 :
    // 00), and a negative time reads as zero.
    const std::pair<float, const char*> cases[] = {
        {125, "2 : 05"},     {0, "0 : 00.0"},   {59, "0 : 59"},      {60, "1 : 00"},
        {3600, "60 : 00"},   {10, "0 : 10"},    {9.97f, "0 : 09.9"}, {0.35f, "0 : 00.3"},
        {-0.5f, "0 : 00.0"}, {125.9f, "2 : 05"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(UserInterface::ClockText(seconds), text);
}

TEST_F(HudTest, PlayerLinesShowNamesClocksCountersAndTheSideToMove) {
    ui.SetPlayerName(1, "Player2");
    ui.SetPlayerTimer(0, 295);
    ui.SetPlayerTimeLeft(1, 26);
    EXPECT_EQ(ui.GetPlayerName(1), "Player2");
    EXPECT_EQ(Text(ui.TEXT_PlayerTimer[0]), "4 : 55");
    EXPECT_EQ(Text(ui.TEXT_ONLINE_PlayerTimer[1]), "26");

    ui.ShowActivePlayer(1);
    EXPECT_FALSE(ui.PlayerTurn[0]->active);
    EXPECT_TRUE(ui.PlayerTurn[1]->active);
    // Switching the marks off freezes them as they are: the call for side 0 has no effect and side
    // 1 stays marked.
    ui.EnableActivePlayer(false);
    ui.ShowActivePlayer(0);
    EXPECT_TRUE(ui.PlayerTurn[1]->active);

    ui.UseTimers(false);
    EXPECT_FALSE(ui.TEXT_PlayerTimer[0]->active);
    ui.EnablePlayerTimeLeft(1);
    EXPECT_FALSE(ui.TEXT_PlayerTimer[0]->active);
    EXPECT_TRUE(ui.TEXT_PlayerTimer[1]->active);
}

TEST_F(HudTest, LastMoveLineCarriesTheCheckPrefixOnlyWhileInCheck) {
    ui.LogLastMove("e2");
    EXPECT_EQ(Text(ui.TEXT_LastMove), "e2");
    ui.EnableCheckMessage(true);
    ui.LogLastMove("e2");
    const std::string line = Text(ui.TEXT_LastMove);
    // rfind with position 0 can match at the start alone, so this is a starts-with test.
    EXPECT_EQ(line.rfind("<size=42><#FF1122>", 0), 0u);
    EXPECT_NE(line.find("!</color></size>e2"), std::string::npos);
    // Longer than the tags, the exclamation mark and the move together, so some message text must
    // be there; its wording is left open.
    EXPECT_GT(line.size(), std::string("<size=42><#FF1122>!</color></size>e2").size());
}

TEST_F(HudTest, PauseMenuStopsTimeAndTheBannerOnlyShowsOverIt) {
    ui.ShowInteraction("ignored");
    EXPECT_FALSE(ui.TEXT_Interact->active && Text(ui.TEXT_Interact) == "ignored");

    ui.ShowMenu(true);
    EXPECT_TRUE(ui.MENU_GameEnded->active);
    EXPECT_TRUE(ui.coll->active);
    // A scale of 0 stops game time; closing the menu has to bring back 1, or the game would stay
    // frozen.
    EXPECT_EQ(engine.time.timeScale, 0);
    ui.ShowInteraction("Rematch?");
    EXPECT_TRUE(ui.TEXT_Interact->active);
    EXPECT_EQ(Text(ui.TEXT_Interact), "Rematch?");

    ui.ShowMenu("End", "text", true);  // already up: the texts change, nothing else
    EXPECT_EQ(Text(ui.TEXT_MenuTitle), "End");
    EXPECT_TRUE(ui.TEXT_Interact->active);

    ui.ShowMenu(false);
    EXPECT_FALSE(ui.MENU_GameEnded->active);
    EXPECT_FALSE(ui.coll->active);
    EXPECT_FALSE(ui.TEXT_Interact->active);
    EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(HudTest, OnlineMenuKeepsTheGameRunning) {
    // Set before Start, so the interface starts in an online game. Opening the menu then leaves
    // timeScale at 1, where the pause test expects 0.
    GameSettings::Create().SetGameMode(ONLINE);
    ui.Start();
    ui.ShowMenu(true);
    EXPECT_TRUE(ui.MENU_GameEnded->active);
    EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(HudTest, CameraFitsTheBoardWidthAndBoardScale) {
    camera.orthographicSize = 5;
    ui.Start();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8);  // 4.5 / (540 / 960)
    engine.preferences->SetFloat("BoardScale", 0.5f);
    // Back to the first starting size, so the step from 8 to 8.5 is due to the preference alone.
    camera.orthographicSize = 5;
    ui.Start();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8.5f);
    const float size = camera.orthographicSize;
    ui.AdjustCamera(9);
    EXPECT_FLOAT_EQ(camera.orthographicSize, size);
}

TEST_F(HudTest, CameraColoursAndLinesTurnForTheFarSide) {
    ui.TEXT_PlayerName[0]->label->color = {1, 0, 0, 1};
    ui.OnCameraChanged();
    // Side 0's colour has to turn up on the other side's name once the camera has changed.
    EXPECT_EQ(ui.TEXT_PlayerName[1]->label->color, (platform::Color{1, 0, 0, 1}));
    ui.RotateTips(1);
    EXPECT_FLOAT_EQ(ui.INFO->localRotation, 180);
    EXPECT_FLOAT_EQ(ui.TEXT_LastMove->localRotation, 180);
    ui.RotateTips(0);
    EXPECT_FLOAT_EQ(ui.INFO->localRotation, 0);
}

}  // namespace
}  // namespace stackmate
