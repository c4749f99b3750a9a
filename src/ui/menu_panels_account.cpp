// The main menu's online account: signing in, registering and signing out, the player's
// archived games (each opens as a replay) and the leaderboard of a variant.
#include "settings/language.h"
#include "ui/menu_controls.h"
#include "ui/menu_panels.h"
#include "ui/start_menu.h"
#include "widgets/input_field.h"
#include "widgets/list_box.h"
#include "widgets/select_button.h"
#include "widgets/style.h"

namespace stackmate {

using platform::Node;

namespace {

constexpr float CX = style::CANVAS_WIDTH / 2;
constexpr int LIST_SLOTS = 9;
constexpr float LIST_TOP = 800;
constexpr size_t MAX_PASSWORD_CHARACTERS = 128;
// Message numbers: the selector shows these texts and steps through them in this order.
const std::vector<int> VARIANTS{36, 37, 38};

}  // namespace

// Builds three separate panels and registers each in m.menus under its own index. The handlers and
// the stored pointers tie m and the nodes together: m is captured by reference, so it must outlive
// the buttons.
void BuildAccountPanels(Node* canvas, StartMenu& m) {
    Node* account = menu::Panel(canvas, "MENU_Account", Language::ACCOUNT, [&m] { m.HideMenu(); });
    float y = menu::FIRST_ROW_Y;
    m.INPUTTEXT_AccountName = &menu::InputRow(account, "INPUTTEXT_AccountName", 64, y);
    // y is moved down inside the arguments, so the order of these calls is the layout: 815 for the
    // name, 735 here, then 645, 565, 475 and 395. A control inserted between them shifts the ones
    // below.
    m.INPUTTEXT_Password =
        &menu::InputRow(account, "INPUTTEXT_Password", Language::PASSWORD, y -= 80);
    // A password may hold any character; it is shown masked and never stored.
    m.INPUTTEXT_Password->filter = [](char32_t c) { return c >= 0x20 && c != 0x7F; };
    // Replaces the limit of the field that InputRow returned, just as the filter above replaces
    // its name filter.
    m.INPUTTEXT_Password->maxLength = MAX_PASSWORD_CHARACTERS;
    m.INPUTTEXT_Password->masked = true;
    // Two equal buttons with 12 between them: the left one ends at CX - 6 and the right one starts
    // at CX + 6.
    const float half = (style::CONTENT_WIDTH - 12) / 2;
    menu::Button(account, "BUTTON_SignIn", Language::SIGN_IN, CX - half / 2 - 6, y -= 90,
                 {half, 60}, style::PRIMARY, [&m] { m.AccountRequest(false); });
    // Uses y unchanged to stand beside the sign-in button. Both send the same request; true asks
    // to register.
    menu::Button(account, "BUTTON_Register", Language::REGISTER, CX + half / 2 + 6, y, {half, 60},
                 style::SECONDARY, [&m] { m.AccountRequest(true); });
    m.TEXT_AccountStatus = style::Label(account, "status", "", {CX, y -= 80, 0},
                                        {style::CONTENT_WIDTH, 80}, style::BODY, style::TEXT);
    menu::Button(account, "BUTTON_MyGames", Language::MY_GAMES, CX, y -= 90,
                 {style::CONTENT_WIDTH, 60}, style::SECONDARY, [&m] { m.ShowMyGames(false); });
    menu::Button(account, "BUTTON_SignOut", Language::SIGN_OUT, CX, y -= 80,
                 {style::CONTENT_WIDTH, 60}, style::DANGER, [&m] { m.AccountSignOut(); });
    m.menus[StartMenu::MENU_ACCOUNT] = account;

    Node* games = menu::Panel(canvas, "MENU_MyGames", Language::MY_GAMES, [&m] { m.HideMenu(); });
    m.LISTBOX_MyGames =
        &menu::List(games, "LISTBOX_MyGames", LIST_TOP, LIST_SLOTS, false, Language::NO_GAMES);
    // Calls the same method as the account panel's button, with true to ask for older games
    // instead of opening the list afresh.
    m.BUTTON_OlderGames =
        menu::Button(games, "BUTTON_OlderGames", Language::OLDER_GAMES, CX, 70,
                     {style::CONTENT_WIDTH, 54}, style::SECONDARY, [&m] { m.ShowMyGames(true); })
            .node;
    m.menus[StartMenu::MENU_MY_GAMES] = games;

    Node* board =
        menu::Panel(canvas, "MENU_Leaderboard", Language::LEADERBOARD, [&m] { m.HideMenu(); });
    m.SELECT_Leaderboard_Gamemode =
        &menu::SelectRow(board, "SELECT_Leaderboard_Gamemode", 35, menu::FIRST_ROW_Y, VARIANTS);
    // The variant selector takes the top of this panel, so the list starts 80 lower, at 720, and
    // has eight slots instead of nine.
    m.LISTBOX_Leaderboard = &menu::List(board, "LISTBOX_Leaderboard", LIST_TOP - 80, LIST_SLOTS - 1,
                                        false, Language::NO_GAMES);
    m.menus[StartMenu::MENU_LEADERBOARD] = board;
}

}  // namespace stackmate
