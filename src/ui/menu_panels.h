#pragma once

#include "platform/node.h"

namespace stackmate {

class StartMenu;

// The main menu's panels, each built under the menu canvas into m.menus[index] with its
// controls given to the menu's fields.
void BuildMainPanel(platform::Node* canvas, StartMenu& m);
void BuildComputerPanel(platform::Node* canvas, StartMenu& m);
void BuildPlayersPanel(platform::Node* canvas, StartMenu& m);
void BuildBattlePanel(platform::Node* canvas, StartMenu& m);
void BuildOnlinePanel(platform::Node* canvas, StartMenu& m);
// The account, the player's archived games and the leaderboard (menu_panels_account.cpp).
void BuildAccountPanels(platform::Node* canvas, StartMenu& m);
void BuildSettingsPanel(platform::Node* canvas, StartMenu& m);
void BuildAudioPanel(platform::Node* canvas, StartMenu& m);
void BuildLanguagePanel(platform::Node* canvas, StartMenu& m);
void BuildAgreementPanel(platform::Node* canvas, StartMenu& m);
void BuildFilePanels(platform::Node* canvas, StartMenu& m);  // formations, replays, puzzles
void BuildRulesPanel(platform::Node* canvas, StartMenu& m);
void BuildConsole(platform::Node* canvas, StartMenu& m);

}  // namespace stackmate
