// The main menu's panels that start games: the main panel, against the computer, two players,
// computer against computer and online.
#include "settings/language.h"
#include "settings/links.h"
#include "settings/player_names.h"
#include "ui/customise_scene.h"
#include "ui/menu_controls.h"
#include "ui/menu_panels.h"
#include "ui/mode_availability.h"
#include "ui/start_menu.h"
#include "widgets/input_field.h"
#include "widgets/radio_button.h"
#include "widgets/select_button.h"
#include "widgets/style.h"
#include "widgets/swiper.h"
#include "widgets/text_anim.h"

namespace stackmate {

using platform::Node;

namespace {

constexpr float CX = style::CANVAS_WIDTH / 2;
constexpr float ROW_STEP = style::ROW_HEIGHT + 8;
// These lists hold message numbers, in the order the options are offered. Several panels share
// them: a change to VARIANTS shows up in the computer, two-player and online panels alike.
const std::vector<int> SIDES{14, 15, 16};
const std::vector<int> VARIANTS{36, 37, 38};
const std::vector<int> FORMATIONS{19, 20, 21};
const std::vector<int> VIEWS{40, 41, 42, 43};
const std::vector<int> GAME_CLOCKS{24, 25, 26, 27, 28};
// The numbers jump from 32 to 34, so this list cannot be replaced by a loop over a range.
const std::vector<int> MOVE_BONUS{29, 30, 31, 32, 34};

// The braces hold two iterators, not two values: iterators do not convert to int, so the vector's
// range constructor copies all of LEVEL_MESSAGES. The computer panel and both battle rows call
// this, which keeps their levels the same and in the same order.
std::vector<int> Difficulties() {
    return {std::begin(LEVEL_MESSAGES), std::end(LEVEL_MESSAGES)};
}

// Each panel that uses this gets a node of the same name, so a search for "BUTTON_Start" has to
// begin at the panel and not at the canvas.
Node* StartButton(Node* panel, std::function<void()> start) {
    return menu::Button(panel, "BUTTON_Start", 12, CX, 90, {style::CONTENT_WIDTH, 70},
                        style::PRIMARY, std::move(start))
        .node;
}

}  // namespace

// Built by hand instead of through menu::Panel, so the background and title are made here and
// there is no back handler. The background is far larger than the canvas to cover windows of other
// shapes.
void BuildMainPanel(Node* canvas, StartMenu& m) {
    Node* panel = canvas->AddChild("MENU_Main");
    style::Box(panel, "background", {CX, style::CANVAS_HEIGHT / 2, 0},
               {style::CANVAS_WIDTH * 8, style::CANVAS_HEIGHT * 4}, style::BACKGROUND);
    menu::Text(panel, Language::GAME_TITLE, "title", {CX, 880, 0}, {style::CONTENT_WIDTH, 70},
               style::TITLE, style::ACCENT, platform::TextAlign::Center);
    // The title is also where the developer console's swipes are counted.
    Node* swipe = panel->AddChild("SWIPER_Console");
    swipe->localPosition = {CX, 880, 0};
    // The swipe area has the title's centre and is 90 high against the title's 70, so a swipe may
    // start slightly outside the text.
    m.SWIPER_Console = &Swiper::Make(swipe, {style::CONTENT_WIDTH, 90});

    struct Entry {
        int msg;
        std::function<void()> fn;
    };
    // The order is the order on the screen, and the message numbers are not sorted. The entries
    // take different routes: PlayGame or SetGameMode for some ways to play, ShowMenu for plain
    // panels, and ChangeScene for the appearance screen, which is no panel at all.
    const std::vector<Entry> entries{
        {1, [&m] { m.PlayGame(StartMenu::MENU_COMPUTER); }},
        {2, [&m] { m.PlayGame(StartMenu::MENU_PLAYERS); }},
        {3, [&m] { m.ShowMenu(StartMenu::MENU_ONLINE); }},
        {5, [&m] { m.SetGameMode(PRACTICE); }},
        {4, [&m] { m.ShowMenu(StartMenu::MENU_PUZZLES); }},
        {6, [&m] { m.ShowMenu(StartMenu::MENU_REPLAYS); }},
        {168, [&m] { m.SetGameMode(AI_BATTLE); }},
        {8, [&m] { m.ShowMenu(StartMenu::MENU_RULES); }},
        {9, [&m] { m.ShowMenu(StartMenu::MENU_SETTINGS); }},
        {Language::LANGUAGE, [&m] { m.ShowMenu(StartMenu::MENU_LANGUAGE); }},
        {Language::APPEARANCE, [&m] { m.ChangeScene(CUSTOMISE_SCENE); }},
    };
    // Eleven buttons, 68 apart, run from 795 down to 795 - 10 * 68 = 115. A twelfth would land at
    // 47, on top of the bottom row at 42, so adding an entry means tightening the step or moving
    // the start.
    float y = 795;
    for (const Entry& e : entries) {
        menu::Button(panel, "BUTTON_" + std::to_string(e.msg), e.msg, CX, y, {420, 58},
                     e.msg == 1 ? style::PRIMARY : style::SECONDARY, e.fn);
        y -= 68;
    }
    // The bottom row: the three links share what the short Quit leaves, so that their longest
    // words ("Communauté", "Подписаться") fit on a line.
    const float link = 134, quit = 96, gap = 4, bottom = 42;
    // The row is 3 * 134 + 96 + 3 * 4 = 510 wide, so it starts 255 to the left of the centre.
    float left = CX - (3 * link + quit + 3 * gap) / 2;
    // Returns the centre of the next button and moves left past it, so the calls must be made in
    // screen order, once per button, with the width the button really has. The centres come out at
    // CX - 188, CX - 50, CX + 88 and CX + 207, and the row ends at CX + 255.
    const auto centre = [&left, gap](float width) {
        const float x = left + width / 2;
        left += width + gap;
        return x;
    };
    menu::Button(panel, "BUTTON_Community", Language::COMMUNITY, centre(link), bottom, {link, 44},
                 style::SECONDARY, [&m] { m.Community(); });
    menu::Button(panel, "BUTTON_Rate", Language::RATE, centre(link), bottom, {link, 44},
                 style::SECONDARY, [&m] { m.RateGame(); });
    menu::Button(panel, "BUTTON_Follow", Language::FOLLOW, centre(link), bottom, {link, 44},
                 style::SECONDARY, [&m] { m.TwitterLink(); });
    // Quit makes the same call that the other panels use to go back, so a change to HideMenu has
    // to keep working when the main panel is the one showing.
    menu::Button(panel, "BUTTON_Quit", Language::QUIT_BUTTON, centre(quit), bottom, {quit, 44},
                 style::DANGER, [&m] { m.HideMenu(); });
    m.menus[StartMenu::MENU_MAIN] = panel;
}

// The choices on this panel are read through the fields set here, which are separate from the
// two-player panel's even where both offer the same options. Rows are placed by lowering y in each
// call, so their order in the code is their order on the screen.
void BuildComputerPanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Computer", 1, [&m] { m.HideMenu(); });
    float y = menu::FIRST_ROW_Y;
    m.SELECT_Player = &menu::SelectRow(panel, "SELECT_Player", 13, y, SIDES);
    m.SELECT_AI_Difficulty =
        &menu::SelectRow(panel, "SELECT_AI_Difficulty", 17, y -= ROW_STEP, Difficulties());
    m.SELECT_AI_Gamemode =
        &menu::SelectRow(panel, "SELECT_AI_Gamemode", 35, y -= ROW_STEP, VARIANTS);
    m.SELECT_FormationType =
        &menu::SelectRow(panel, "SELECT_FormationType", 18, y -= ROW_STEP, FORMATIONS);
    m.RADIO_AI_GameTimer =
        &menu::RadioRow(panel, "RADIO_AI_GameTimer", 22, y -= ROW_STEP, GAME_CLOCKS);
    // The second clock row is 100 below the first instead of one ROW_STEP. The Formations button
    // then hangs 130 below this row without changing y, while Start has a fixed place at the
    // bottom.
    m.RADIO_AI_PlayerTimer =
        &menu::RadioRow(panel, "RADIO_AI_PlayerTimer", 23, y -= 100, MOVE_BONUS);
    menu::Button(panel, "BUTTON_Formations", 7, CX, y - 130, {300, 54}, style::SECONDARY,
                 [&m] { m.OpenFormationPicker(VERSUS_AI); });
    // StartGame takes no argument, so the mode has to be set before it is called.
    StartButton(panel, [&m] {
        m.SetGameMode(VERSUS_AI);
        m.StartGame();
    });
    m.menus[StartMenu::MENU_COMPUTER] = panel;
}

// Laid out like the computer panel, with the choice of view in place of side and level, and
// without a Formations button.
void BuildPlayersPanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Players", 2, [&m] { m.HideMenu(); });
    float y = menu::FIRST_ROW_Y;
    m.SELECT_CameraType = &menu::SelectRow(panel, "SELECT_CameraType", 39, y, VIEWS);
    m.SELECT_Player_Gamemode =
        &menu::SelectRow(panel, "SELECT_Player_Gamemode", 35, y -= ROW_STEP, VARIANTS);
    m.SELECT_Player_FormationType =
        &menu::SelectRow(panel, "SELECT_Player_FormationType", 18, y -= ROW_STEP, FORMATIONS);
    m.RADIO_Player_GameTimer =
        &menu::RadioRow(panel, "RADIO_Player_GameTimer", 22, y -= ROW_STEP, GAME_CLOCKS);
    m.RADIO_Player_PlayerTimer =
        &menu::RadioRow(panel, "RADIO_Player_PlayerTimer", 23, y -= 100, MOVE_BONUS);
    StartButton(panel, [&m] {
        m.SetGameMode(VERSUS_PLAYER);
        m.StartGame();
    });
    m.menus[StartMenu::MENU_PLAYERS] = panel;
}

// Start makes a single call here and sets no mode, unlike the two panels above; the main panel's
// entry for this kind of game is what calls SetGameMode(AI_BATTLE).
void BuildBattlePanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Battle", 168, [&m] { m.HideMenu(); });
    float y = menu::FIRST_ROW_Y;
    m.SELECT_EXPLORE_Difficulty_1 =
        &menu::SelectRow(panel, "SELECT_EXPLORE_Difficulty_1", 166, y, Difficulties());
    m.SELECT_EXPLORE_Difficulty_2 =
        &menu::SelectRow(panel, "SELECT_EXPLORE_Difficulty_2", 167, y - ROW_STEP, Difficulties());
    StartButton(panel, [&m] { m.EXPLORE_StartGame(); });
    m.menus[StartMenu::MENU_BATTLE] = panel;
}

void BuildOnlinePanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Online", 3, [&m] { m.HideMenu(); });
    float y = menu::FIRST_ROW_Y;
    m.SELECT_Online_Gamemode = &menu::SelectRow(panel, "SELECT_Online_Gamemode", 35, y, VARIANTS);
    // Leaves 12 between two buttons: with a content width of 492 each is 240 wide, the centres are
    // 126 either side of CX, and the inner edges are 6 from it.
    const float half = (style::CONTENT_WIDTH - 12) / 2;
    // The left button of a pair lowers y and the right one reuses it, so the left must be created
    // first. The same holds for the account and leaderboard pair below.
    menu::Button(panel, "BUTTON_QuickMatch", 162, CX - half / 2 - 6, y -= 80, {half, 60},
                 style::PRIMARY, [&m] { m.QuickMatch(false); });
    menu::Button(panel, "BUTTON_RatedMatch", Language::RATED_MATCH, CX + half / 2 + 6, y,
                 {half, 60}, style::PRIMARY, [&m] { m.RatedMatch(); });
    m.INPUTTEXT_Room = &menu::InputRow(panel, "INPUTTEXT_Room", 165, y -= 90);
    // A private room goes through the same QuickMatch as the quick match button, with true in
    // place of false.
    menu::Button(panel, "BUTTON_PrivateRoom", 163, CX, y -= ROW_STEP, {style::CONTENT_WIDTH, 60},
                 style::SECONDARY, [&m] { m.QuickMatch(true); });
    menu::Button(panel, "BUTTON_Spectate", 164, CX, y -= 80, {style::CONTENT_WIDTH, 60},
                 style::SECONDARY, [&m] { m.Spectate(); });
    // Who the player is online, and the way to the account and the leaderboard.
    m.TEXT_OnlineAccount = style::Label(panel, "account", "", {CX, y -= 70, 0},
                                        {style::CONTENT_WIDTH, 40}, style::SMALL, style::MUTED);
    menu::Button(panel, "BUTTON_Account", Language::ACCOUNT, CX - half / 2 - 6, y -= 60, {half, 54},
                 style::SECONDARY, [&m] { m.ShowMenu(StartMenu::MENU_ACCOUNT); });
    menu::Button(panel, "BUTTON_Leaderboard", Language::LEADERBOARD, CX + half / 2 + 6, y,
                 {half, 54}, style::SECONDARY, [&m] { m.ShowLeaderboard(); });
    // The search's wave, shown while the online client searches.
    Node* searching = menu::Text(panel, Language::SEARCHING, "searching", {CX, y -= 80, 0},
                                 {style::CONTENT_WIDTH, 50}, style::BODY, style::ACCENT,
                                 platform::TextAlign::Center);
    // The animation sits on the very node whose text it animates, so switching that node on or off
    // takes both together. The node starts hidden, and its pointer is not stored in m here.
    searching->Attach<TextAnim>().label = searching;
    searching->active = false;
    m.menus[StartMenu::MENU_ONLINE] = panel;
}

}  // namespace stackmate
