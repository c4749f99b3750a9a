// The main menu driven headless through its panels, dialogs and the stored preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/game_manager.h"
#include "game/puzzle_trainer.h"
#include "platform/preference_store.h"
#include "platform/text_resources.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/links.h"
#include "settings/preferences.h"
#include "support/headless_test.h"
#include "ui/menu_scene.h"
#include "ui/piece_moves_view.h"
#include "ui/start_menu.h"
#include "widgets/check_button.h"
#include "widgets/console_display.h"
#include "widgets/dialog2.h"
#include "widgets/input_field.h"
#include "widgets/list_box.h"
#include "widgets/radio_button.h"
#include "widgets/select_button.h"
#include "widgets/slider_button.h"
#include "widgets/swiper.h"

namespace stackmate {
namespace {

using platform::Node;

class StartMenuTest : public test::HeadlessTest {
  protected:
    // Starts the program on the menu, with the terms accepted unless `firstStart`.
    void Open(bool firstStart = false) {
        if (!firstStart) {
            Preferences::Init();
            engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
        }
        StartProgram(engine, {});
        menu = StartMenu::instance;
        ASSERT_NE(menu, nullptr);
        dialog = Dialog2::instance;
        ASSERT_NE(dialog, nullptr);
    }
    bool Shown(int panel) const { return menu->menus[panel]->active; }
    // Clicks the button named `name` of the shown panel through the pointer path.
    void Click(const std::string& name) {
        Node* panel = menu->menus[menu->activeMenu];
        Node* button = panel->Find(name);
        ASSERT_NE(button, nullptr) << name;
        engine.Tap(engine.ScreenPointOf(*button));
        engine.Step();
    }
    std::string Message() const { return dialog->TEXT_message->label->text; }
    void WriteFile(const std::string& name) { ASSERT_TRUE(engine.data->Write(name, "x\n")); }

    StartMenu* menu = nullptr;
    Dialog2* dialog = nullptr;
};

TEST_F(StartMenuTest, FirstStartAsksForTheTermsThenOpensTheMainMenu) {
    Open(true);
    EXPECT_TRUE(Shown(StartMenu::MENU_AGREEMENT));
    EXPECT_FALSE(Shown(StartMenu::MENU_MAIN));
    engine.Device().PressBack();
    engine.Step();
    EXPECT_EQ(dialog->dialogID, StartMenu::QUIT) << "the terms are accepted or the game left";
    dialog->Response(false);
    menu->CHECK_AgreementPrivacy->Click();
    Click("BUTTON_Agree");
    EXPECT_TRUE(Shown(StartMenu::MENU_MAIN));
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_AGREEMENT), 1);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_GDPR), 1);
    EXPECT_TRUE(menu->CHECK_Privacy->GetOption()) << "the settings page shows the consent";
}

TEST_F(StartMenuTest, BackWalksUpToTheMainMenuWhichAsksToQuit) {
    Open();
    Click("BUTTON_9");  // Settings
    EXPECT_TRUE(Shown(StartMenu::MENU_SETTINGS));
    Click("BUTTON_Audio");
    EXPECT_TRUE(Shown(StartMenu::MENU_AUDIO));
    EXPECT_FALSE(Shown(StartMenu::MENU_SETTINGS));
    engine.Device().PressBack();
    engine.Step();
    EXPECT_TRUE(Shown(StartMenu::MENU_SETTINGS));
    menu->HideMenu();
    EXPECT_TRUE(Shown(StartMenu::MENU_MAIN));
    engine.Device().PressBack();
    engine.Step();
    EXPECT_EQ(dialog->dialogID, StartMenu::QUIT);
    engine.Device().PressBack();  // the back key closes an open dialog
    engine.Step();
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(engine.Device().QuitRequested());
    menu->HideMenu();
    dialog->Response(true);
    EXPECT_TRUE(engine.Device().QuitRequested());
}

TEST_F(StartMenuTest, SettingsAreStoredOrRevertedAndABlankNameIsNotStored) {
    Open();
    menu->ShowMenu(StartMenu::MENU_SETTINGS);
    ASSERT_TRUE(menu->CHECK_Undo->GetOption());
    menu->CHECK_Undo->Click();
    menu->SaveSettings(false);  // the back key reverts
    EXPECT_TRUE(menu->CHECK_Undo->GetOption());
    menu->CHECK_Undo->Click();
    menu->CHECK_Tips->Click();
    EXPECT_FALSE(menu->CHECK_Tutor->GetOption()) << "the tutor follows the tips";
    EXPECT_FALSE(menu->CHECK_Tutor->interactable);
    menu->SaveSettings(true);
    EXPECT_TRUE(Shown(StartMenu::MENU_MAIN));
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_UNDO), 0);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_TIPS), 0);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_TUTOR), 0);

    menu->ShowMenu(StartMenu::MENU_AUDIO);
    menu->NAME_INPUTTEXT->SetText("");
    engine.textInput.Focus(menu->NAME_INPUTTEXT);
    engine.textInput.Type("   ");
    menu->SaveAudioSettings(true);
    EXPECT_EQ(engine.preferences->GetString(Preferences::KEY_NAME_PLAYER1), "Player1");
    EXPECT_EQ(menu->NAME_INPUTTEXT->Text(), "Player1") << "the field shows the stored name";
    menu->NAME_INPUTTEXT->SetText("Ana");
    menu->SLIDER_sfxVolume->Set(-5);
    menu->SaveAudioSettings(true);
    EXPECT_EQ(engine.preferences->GetString(Preferences::KEY_NAME_PLAYER1), "Ana");
    EXPECT_FLOAT_EQ(engine.preferences->GetFloat(Preferences::KEY_VOLUME_SFX), -5);
}

TEST_F(StartMenuTest, TheTutorialIsOfferedOnceBeforeTheFirstComputerGame) {
    Open();
    menu->PlayGame(StartMenu::MENU_COMPUTER);
    EXPECT_EQ(dialog->dialogID, StartMenu::TUTORIAL);
    dialog->Response(false);
    EXPECT_TRUE(Shown(StartMenu::MENU_COMPUTER));
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_TUTORIAL_GAME), 1);
    menu->PlayGame(StartMenu::MENU_COMPUTER);
    EXPECT_FALSE(dialog->IsOpen()) << "asked once";
}

TEST_F(StartMenuTest, ASaveSlotIsOfferedAndDecliningDeletesIt) {
    WriteFile("Save/save_2.rpl");
    Open();
    engine.preferences->SetInt(Preferences::KEY_TUTORIAL_GAME, 1);  // the tutorial was offered
    menu->PlayGame(StartMenu::MENU_COMPUTER);
    EXPECT_EQ(dialog->dialogID, StartMenu::CONTINUE2);
    EXPECT_EQ(Message(), Language::Message(Language::CONTINUE_GAME));
    dialog->Response(false);
    EXPECT_FALSE(engine.data->Exists("Save/save_2.rpl"));
    EXPECT_TRUE(Shown(StartMenu::MENU_COMPUTER));

    menu->PlayGame(StartMenu::MENU_PLAYERS);  // no slot: straight to the panel
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_TRUE(Shown(StartMenu::MENU_PLAYERS));
}

// The trainer's panel shows the stored rating and streak; its daily puzzle is the day's puzzle
// whatever the player's record (a newcomer's trainer picks the same one).
TEST_F(StartMenuTest, TheTrainerShowsTheRecordAndStartsTheDailyPuzzle) {
    ASSERT_TRUE(engine.data->Write(PuzzleTrainer::RECORD_FILE,
                                   "player 1712.4 80 0.06\nstreak 2 5\ntries 9 6\n"));
    Open();
    menu->ShowMenu(StartMenu::MENU_PUZZLES);
    Click("BUTTON_PuzzleTrainer");
    ASSERT_TRUE(Shown(StartMenu::MENU_TRAINER));
    EXPECT_EQ(menu->TEXT_TrainerRating->label->text,
              Format(Language::Message(Language::TRAINER_RATING), {1712}));
    EXPECT_EQ(menu->TEXT_TrainerStreak->label->text,
              Format(Language::Message(Language::TRAINER_STREAK), {2, 5}));

    PuzzleTrainer newcomer;
    std::string error;
    ASSERT_TRUE(
        newcomer.Load(*engine.text->Load(PuzzleTrainer::LIST_RESOURCE), std::nullopt, error))
        << error;
    const MinedPuzzleEntry* daily = newcomer.Daily(PuzzleTrainer::Today());
    ASSERT_NE(daily, nullptr);
    Click("BUTTON_TrainerDaily");
    EXPECT_EQ(GameSettings::instance->gamemode, PUZZLE);
    EXPECT_EQ(GameSettings::instance->puzzleTrainer, GameChoices::TRAINER_DAILY);
    EXPECT_EQ(GameSettings::instance->formationFile, PuzzleTrainer::PUZZLE_FOLDER + daily->name);
}

TEST_F(StartMenuTest, FileListsShowDatesAndDeletingTheLastFormationClearsIt) {
    WriteFile("Formations/alpha.gsf");
    WriteFile("Formations/beta.gsf");
    WriteFile("Replays/game1.rpl");
    WriteFile("Replays/notes.txt");
    Preferences::Init();
    engine.preferences->SetString(Preferences::KEY_LAST_FORMATION, "beta");
    Open();
    ListBox& formations = *menu->LISTBOX_Formations;
    ASSERT_EQ(formations.data.size(), 2u);
    EXPECT_EQ(formations.data[1].title, "beta");
    const std::string date = formations.data[1].date;
    ASSERT_EQ(date.size(), 8u) << date;
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
    EXPECT_EQ(menu->LISTBOX_Replay->data.size(), 1u) << "only *.rpl";

    formations.DeleteItem(1);
    EXPECT_EQ(dialog->dialogID, StartMenu::DELETE_FORMATION);
    dialog->Response(true);
    EXPECT_FALSE(engine.data->Exists("Formations/beta.gsf"));
    EXPECT_EQ(engine.preferences->GetString(Preferences::KEY_LAST_FORMATION), "");
    ASSERT_EQ(formations.data.size(), 1u);
    formations.DeleteItem(0);
    dialog->Response(false);
    EXPECT_TRUE(engine.data->Exists("Formations/alpha.gsf"));
}

TEST_F(StartMenuTest, RulesPagesCountSwipeAndDrawEachPiecesMoves) {
    Open();
    menu->FinishSwipeTutor();
    menu->ShowMenu(StartMenu::MENU_RULES);
    EXPECT_EQ(menu->TEXT_PageCounter->label->text, "1 / 18");
    EXPECT_FALSE(menu->BUTTON_Pages_Left->active);
    menu->RULES_NextPage(-1);
    EXPECT_EQ(menu->RULES_page, 0);
    EXPECT_EQ(menu->TEXT_Rules->label->text, Language::Message(Language::RULES_PAGE_1));

    menu->SWIPER_Rules->PointerDown(300);
    menu->SWIPER_Rules->PointerUp(200);
    menu->RULES_NextPage(1);
    EXPECT_EQ(menu->RULES_page, 2) << "the king's page";
    EXPECT_TRUE(menu->PANEL_PieceView->active);
    EXPECT_NE(menu->TEXT_PieceRules->label->text.find(Language::Message(Language::PIECE_KING)),
              std::string::npos);
    EXPECT_NE(menu->TEXT_PieceRules->label->text.find("<sprite=0> <sprite=14>"), std::string::npos);
    EXPECT_EQ(menu->pieceMoves->Marked().size(), 8u) << "one step in every direction";
    EXPECT_FALSE(menu->SELECT_PieceTier->text->Parent()->active);

    menu->RULES_NextPage(1);  // the pawn: one step forward on the ground, more on a tower
    EXPECT_TRUE(menu->SELECT_PieceTier->text->Parent()->active);
    EXPECT_EQ(menu->pieceMoves->Marked(), (std::vector<std::pair<int, int>>{{5, 4}}));
    menu->SELECT_PieceTier->NextOption(1);
    EXPECT_FLOAT_EQ(menu->tableSprite->material->GetFloat("_Tier"), 2);
    EXPECT_EQ(menu->pieceMoves->Marked().size(), 3u);

    for (int i = 0; i < 20; ++i)
        menu->RULES_NextPage(1);
    EXPECT_EQ(menu->RULES_page, StartMenu::RULES_MAX_PAGES - 1);
    EXPECT_FALSE(menu->BUTTON_Pages_Right->active);
    EXPECT_EQ(menu->TEXT_Rules->label->text, Language::Message(137));
}

TEST_F(StartMenuTest, TheSwipeHintWaitsTwoSecondsThenIsDismissedForGood) {
    Open();
    menu->ShowMenu(StartMenu::MENU_RULES);
    ASSERT_NE(menu->TUTORIAL_Swipe, nullptr);
    engine.Device().PressBack();
    engine.Step();
    EXPECT_TRUE(Shown(StartMenu::MENU_RULES)) << "no way back while the hint is up";
    Node* hint = menu->TUTORIAL_Swipe;
    engine.Tap(engine.ScreenPointOf(*hint));
    EXPECT_TRUE(hint->active) << "not before two seconds";
    engine.Advance(2.1);
    engine.Tap(engine.ScreenPointOf(*hint));
    EXPECT_FALSE(hint->active);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_TUTORIAL_SWIPE), 1);
}

TEST_F(StartMenuTest, LanguagesComeFromTheLanguageTable) {
    Open();
    ListBox& list = *menu->LISTBOX_Language;
    ASSERT_EQ(list.data.size(), static_cast<size_t>(Language::LANGUAGES));
    EXPECT_EQ(list.data[0].title, Language::language_name[0]);
    EXPECT_EQ(list.data[0].date, "<b>" + Language::Message(Language::SELECTED));
}

TEST_F(StartMenuTest, ALanguageWhoseFileIsMissingIsRefusedAndTheStoredOneKept) {
    // The authored data without the Russian file.
    const std::filesystem::path root = temp / "authored";
    std::filesystem::copy(engine.text->Root(), root, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(root / "Languages" / "RU.txt"));
    engine.text = std::make_unique<platform::TextResources>(root);
    Open();
    menu->LISTBOX_Language->SelectItem(4);
    EXPECT_EQ(dialog->dialogID, StartMenu::NOT_BUILT);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_LANGUAGE), 0);
    EXPECT_EQ(menu->LISTBOX_Language->data[0].date, "<b>" + Language::Message(Language::SELECTED));
}

TEST_F(StartMenuTest, PuzzleTitlesAreTheListsLinesWithoutAByteOrderMark) {
    const std::filesystem::path root = temp / "authored";
    std::filesystem::copy(engine.text->Root(), root, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(root / "Puzzles");
    std::ofstream(root / "Puzzles" / "Puzzles_List.txt", std::ios::binary)
        << "\xEF\xBB\xBF"
           "First steps\r\n\nTowers\n";
    engine.text = std::make_unique<platform::TextResources>(root);
    Open();
    ListBox& list = *menu->LISTBOX_Puzzles;
    ASSERT_EQ(list.data.size(), 2u);
    EXPECT_EQ(list.data[0].title, "First steps");
    EXPECT_EQ(list.data[1].title, "Towers");
}

TEST_F(StartMenuTest, ModesNotInThisBuildSayWhereOthersWouldCrashOrDoNothing) {
    Open();
    struct Case {
        const char* what;
        std::function<void()> act;
        int message;
    };
    // Every mode is built; the message remains for what a build may lack, such as a language's
    // table.
    const Case cases[] = {
        {"not built", [this] { menu->ShowNotBuilt(Language::NOT_BUILT); }, Language::NOT_BUILT},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(dialog->dialogID, StartMenu::NOT_BUILT) << c.what;
        EXPECT_EQ(Message(), Language::Message(c.message)) << c.what;
        EXPECT_EQ(engine.scenes.CurrentIndex(), MENU_SCENE) << c.what;
        dialog->Response(true);
    }
}

TEST_F(StartMenuTest, PuzzlesTheTutorialAndBuildModeOpenTheirGames) {
    struct Case {
        const char* what;
        std::function<void()> act;
        GAME_TYPE mode;
    };
    const Case cases[] = {
        {"puzzle", [this] { menu->PUZZLE_StartGame(3); }, PUZZLE},
        {"tutorial", [this] { menu->TUTORIAL_StartGame(true); }, TUTORIAL},
        {"build mode", [this] { menu->BUILDMODE_StartGame(); }, BUILDMODE},
    };
    for (const Case& c : cases) {
        Open();
        c.act();
        engine.Step();
        ASSERT_EQ(engine.scenes.CurrentIndex(), 1) << c.what;
        ASSERT_NE(GameManager::instance, nullptr) << c.what;
        EXPECT_EQ(GameManager::instance->Mode(), c.mode) << c.what;
        EXPECT_NE(GameManager::instance->State(), ENDED) << c.what << ": the file was read";
        if (c.mode == PUZZLE) {
            EXPECT_EQ(GameSettings::instance->formationFile, "Puzzle_3");
        }
        GameManager::instance->MainMenu(false);
        engine.Step();
    }
}

// The external links open their stored addresses after asking; one that cannot be opened is
// named to the player instead of failing unseen.
TEST_F(StartMenuTest, ExternalLinksOpenTheirSettingOrSayTheyCannot) {
    Preferences::Init();
    engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
    engine.preferences->SetString(LINK_STORE.key, "https://store.example.net/stackmate");
    engine.preferences->SetString(LINK_SOCIAL.key, "file:///etc/passwd");
    Open();
    menu->RateGame();
    EXPECT_EQ(dialog->dialogID, StartMenu::RATE);
    dialog->Response(true);
    ASSERT_EQ(engine.Device().OpenedUrls().size(), 1u);
    EXPECT_EQ(engine.Device().OpenedUrls()[0], "https://store.example.net/stackmate");
    EXPECT_EQ(dialog->dialogID, StartMenu::INVALID);

    menu->TwitterLink();
    dialog->Response(true);
    EXPECT_EQ(engine.Device().OpenedUrls().size(), 1u) << "only http and https are opened";
    EXPECT_EQ(dialog->dialogID, StartMenu::LINK_FAILED);
    EXPECT_NE(Message().find("file:///etc/passwd"), std::string::npos) << Message();
}

TEST_F(StartMenuTest, TheConsoleOpensAfterItsFourSwipes) {
    Open();
    const auto swipe = [this](int dir) { menu->SWIPER_Console->OnSwipe(dir); };
    swipe(1);
    swipe(-1);  // does not fit: ignored, the progress stays
    swipe(1);
    swipe(-1);
    EXPECT_FALSE(menu->console->button->active);
    swipe(-1);
    EXPECT_TRUE(menu->console->button->active);
}

// What a game against the computer is started with reaches the game scene.
TEST_F(StartMenuTest, TheComputerGamesOptionsReachTheGame) {
    Open();
    menu->ShowMenu(StartMenu::MENU_COMPUTER);
    menu->SELECT_AI_Gamemode->NextOption(1);  // the 8x8 variant
    EXPECT_TRUE(menu->SELECT_FormationType->disabled);
    menu->SELECT_Player->SetButton(2);  // black
    menu->RADIO_AI_GameTimer->SelectButton(1);
    menu->RADIO_AI_PlayerTimer->SelectButton(4);
    menu->SELECT_AI_Difficulty->SetButton(3);
    Click("BUTTON_Start");
    engine.Step();
    ASSERT_EQ(engine.scenes.CurrentIndex(), 1);
    GameManager* game = GameManager::instance;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Tiles(), 8);
    EXPECT_EQ(game->Format(), 1);
    EXPECT_EQ(game->Mode(), VERSUS_AI);
    EXPECT_NE(game->Computer(0), nullptr);
    EXPECT_EQ(game->Computer(1), nullptr);
    EXPECT_EQ(game->Difficulty(0), 3);
    EXPECT_FLOAT_EQ(game->Clock(1), 300);
    EXPECT_EQ(GameSettings::instance->playerTimer, 60);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_AI_GAMEMODE), 1);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_AI_PLAYERTIMER), 4);
    // On disk before the game runs: a program closed in the game starts with them next time.
    platform::PreferenceStore onDisk(PreferenceFile());
    EXPECT_EQ(onDisk.GetInt(Preferences::KEY_AI_PLAYER), 2);
    EXPECT_EQ(onDisk.GetInt(Preferences::KEY_AI_DIFFICULTY), 3);

    game->MainMenu(false);
    engine.Step();
    ASSERT_EQ(engine.scenes.CurrentIndex(), MENU_SCENE);
    menu = StartMenu::instance;
    EXPECT_EQ(menu->SELECT_AI_Gamemode->GetOption(), 1) << "read back from the store";
    EXPECT_EQ(menu->RADIO_AI_GameTimer->GetOption(), 1);
    EXPECT_EQ(GameSettings::instance->tiles, 9) << "reset on the way back";
}

TEST_F(StartMenuTest, AChosenFormationWithoutOneSavedFallsBackToGenerated) {
    Open();
    menu->SELECT_AI_Gamemode->SetButton(0);
    menu->SELECT_FormationType->SetButton(2);
    menu->SetGameMode(VERSUS_AI);
    menu->StartGame();
    engine.Step();
    ASSERT_EQ(engine.scenes.CurrentIndex(), 1) << "the formation list is empty";
    EXPECT_EQ(GameSettings::instance->formationType, 1);
}

}  // namespace
}  // namespace stackmate
