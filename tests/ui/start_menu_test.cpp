// The main menu driven headless through its panels, dialogs and the stored preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/game_manager.h"
#include "game/puzzle_trainer.h"
#include "game/replay_file.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/text_resources.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/links.h"
#include "settings/local_date.h"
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
#include "widgets/show_volume.h"
#include "widgets/slider_button.h"
#include "widgets/swiper.h"

namespace stackmate {
namespace {

using platform::Node;

// The fixture every test here runs in. It keeps raw pointers to the menu and its dialog, which
// Open sets. Whoever loads the menu scene again in mid-test has to fetch StartMenu::instance anew
// before using `menu`, as the tests that come back from a game do.
class StartMenuTest : public test::HeadlessTest {
  protected:
    // Starts the program on the menu, with the terms accepted unless `firstStart`.
    void Open(bool firstStart = false) {
        // The acceptance has to be in the store before StartProgram runs, since the menu chooses
        // its first panel from it. Preferences::Init comes before the first write. Files and
        // settings that the menu reads at its start are likewise prepared before Open is called.
        if (!firstStart) {
            Preferences::Init();
            engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
        }
        StartProgram(engine, {});
        menu = StartMenu::instance;
        // These assertions need Open to return void: on failure they leave the function with a
        // plain return.
        ASSERT_NE(menu, nullptr);
        dialog = Dialog2::instance;
        ASSERT_NE(dialog, nullptr);
    }
    // Reads the panel's own active flag, so two panels can be checked independently, for example
    // that Settings is hidden while Audio is up.
    bool Shown(int panel) const { return menu->menus[panel]->active; }
    // Clicks the button named `name` of the shown panel through the pointer path.
    void Click(const std::string& name) {
        // The search covers the active panel alone, so a button of that name on another panel is
        // not taken by mistake. The tap goes to the button's place on the screen instead of
        // calling its handler, and the step after it runs a frame before the caller looks at the
        // result.
        Node* panel = menu->menus[menu->activeMenu];
        Node* button = panel->Find(name);
        ASSERT_NE(button, nullptr) << name;
        engine.Tap(engine.ScreenPointOf(*button));
        engine.Step();
    }
    std::string Message() const { return dialog->TEXT_message->label->text; }
    // The content is a filler, no valid file of any kind. It serves tests of lists where only the
    // name and the date matter.
    void WriteFile(const std::string& name) { ASSERT_TRUE(engine.data->Write(name, "x\n")); }

    StartMenu* menu = nullptr;
    Dialog2* dialog = nullptr;
};

TEST_F(StartMenuTest, FirstStartAsksForTheTermsThenOpensTheMainMenu) {
    // With `true` no acceptance is stored, so the program starts as on a new device.
    Open(true);
    EXPECT_TRUE(Shown(StartMenu::MENU_AGREEMENT));
    EXPECT_FALSE(Shown(StartMenu::MENU_MAIN));
    engine.Device().PressBack();
    engine.Step();
    EXPECT_EQ(dialog->dialogID, StartMenu::QUIT) << "the terms are accepted or the game left";
    // Answering no keeps the player on the terms, so the test can go on to accept them.
    dialog->Response(false);
    // The consent is a box of its own beside the acceptance. It is ticked before Agree is clicked,
    // and Agree then stores both keys.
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
    // HideMenu does what the back key does on this panel: it goes to the parent, here from
    // Settings to the main menu.
    menu->HideMenu();
    EXPECT_TRUE(Shown(StartMenu::MENU_MAIN));
    engine.Device().PressBack();
    engine.Step();
    EXPECT_EQ(dialog->dialogID, StartMenu::QUIT);
    engine.Device().PressBack();  // the back key closes an open dialog
    engine.Step();
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(engine.Device().QuitRequested());
    // On the main menu HideMenu has no parent to go to and asks to quit instead, so the yes that
    // follows answers a newly opened dialog, not the one just closed.
    menu->HideMenu();
    dialog->Response(true);
    EXPECT_TRUE(engine.Device().QuitRequested());
}

TEST_F(StartMenuTest, SettingsAreStoredOrRevertedAndABlankNameIsNotStored) {
    Open();
    menu->ShowMenu(StartMenu::MENU_SETTINGS);
    // The rest of the test depends on undo being on by default: the first click turns it off, the
    // revert turns it on again, and the click after that turns it off for storing.
    ASSERT_TRUE(menu->CHECK_Undo->GetOption());
    menu->CHECK_Undo->Click();
    menu->SaveSettings(false);  // the back key reverts
    EXPECT_TRUE(menu->CHECK_Undo->GetOption());
    menu->CHECK_Undo->Click();
    // Tips go from on to off, and the tutor is switched off and locked with them. That is why the
    // tutor is stored as 0 below although nobody clicked it.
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
    // The blanks are typed through the focused field, as a player would enter them, into a field
    // emptied first. A name of blanks alone counts as none, so the stored name stays and is
    // written back into the field.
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

// Master's threads: half the machine's cores until a number is saved; the back key reverts.
TEST_F(StartMenuTest, MastersThreadsShowTheDefaultAndAreStoredWhenSaved) {
    Open();
    menu->ShowMenu(StartMenu::MENU_AUDIO);
    ASSERT_NE(menu->SLIDER_MasterThreads, nullptr);
    EXPECT_FLOAT_EQ(menu->SLIDER_MasterThreads->value(),
                    static_cast<float>(Preferences::DefaultMasterThreads()));
    menu->SLIDER_MasterThreads->Set(2);
    // Saving with `false` drops the slider's 2 without creating the key. A missing key is what
    // keeps the default in force, so the test asks for the key's absence and not for some value.
    menu->SaveAudioSettings(false);
    EXPECT_FALSE(engine.preferences->HasKey(Preferences::KEY_MASTER_THREADS));
    menu->ShowMenu(StartMenu::MENU_AUDIO);
    // The slider holds a fraction, but the preference is a whole number: 2.2 is stored as 2, and
    // the slider reads 2 after the reload.
    menu->SLIDER_MasterThreads->Set(2.2f);
    menu->SaveAudioSettings(true);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_MASTER_THREADS), 2);
    EXPECT_EQ(Preferences::MasterThreads(), 2);
    menu->ShowMenu(StartMenu::MENU_AUDIO);
    menu->InitAudioSettings();
    EXPECT_FLOAT_EQ(menu->SLIDER_MasterThreads->value(), 2);
}

// The sound and profile panel reads in the player's terms: the volume and the board's size as
// shares, a larger size a larger board (less widening of the camera, as stored), and a name of
// two words kept whole.
TEST_F(StartMenuTest, TheProfileShowsSharesAndALargerBoardSizeIsALargerBoard) {
    Open();
    menu->ShowMenu(StartMenu::MENU_AUDIO);
    // Show is called directly to bring the label up to date with its slider, so no frame has to
    // run between setting a value and reading its text.
    const auto shown = [](ShowVolume* value) {
        value->Show();
        return value->text->label->text;
    };
    // The volume's share is linear from -40 (0%) to 0 (100%), so -20 gives 50%. The board's size
    // is stored reversed, as 2 minus the slider: size 2 stores 0, and size 0 stores 2. The shown
    // shares match 8 / (8 + stored): 8/8 is 100%, 8/9 is 89% and 8/10 is 80%.
    const struct {
        float volume, size;
        const char *volumeText, *sizeText;
        float storedScale;
    } cases[] = {{-20, 2, "50%", "100%", 0}, {-40, 0, "0%", "80%", 2}, {0, 1, "100%", "89%", 1}};
    for (const auto& c : cases) {
        menu->SLIDER_sfxVolume->Set(c.volume);
        menu->SLIDER_BoardScale->Set(c.size);
        EXPECT_EQ(shown(menu->SHOW_sfxVolume), c.volumeText);
        EXPECT_EQ(shown(menu->SHOW_BoardScale), c.sizeText);
        menu->SaveAudioSettings(true);
        EXPECT_FLOAT_EQ(engine.preferences->GetFloat(Preferences::KEY_BOARD_SCALE), c.storedScale);
        EXPECT_FLOAT_EQ(engine.preferences->GetFloat(Preferences::KEY_VOLUME_SFX), c.volume);
        // The panel is filled from the store again, which checks the reversal in the other
        // direction too: a stored 2 has to bring the slider back to 0.
        menu->ShowMenu(StartMenu::MENU_AUDIO);
        menu->InitAudioSettings();
        EXPECT_FLOAT_EQ(menu->SLIDER_BoardScale->value(), c.size) << "read back the same way";
    }
    menu->NAME_INPUTTEXT->SetText("");
    engine.textInput.Focus(menu->NAME_INPUTTEXT);
    // The blanks at both ends are cut before storing, while the one between the words stays.
    engine.textInput.Type(" Alice B ");
    menu->SaveAudioSettings(true);
    EXPECT_EQ(engine.preferences->GetString(Preferences::KEY_NAME_PLAYER1), "Alice B");
}

TEST_F(StartMenuTest, TheTutorialIsOfferedOnceBeforeTheFirstComputerGame) {
    Open();
    // The offer comes before the panel. Declining it opens the panel that was asked for and
    // records that the question was put, so the second PlayGame goes straight through.
    menu->PlayGame(StartMenu::MENU_COMPUTER);
    EXPECT_EQ(dialog->dialogID, StartMenu::TUTORIAL);
    dialog->Response(false);
    EXPECT_TRUE(Shown(StartMenu::MENU_COMPUTER));
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_TUTORIAL_GAME), 1);
    menu->PlayGame(StartMenu::MENU_COMPUTER);
    EXPECT_FALSE(dialog->IsOpen()) << "asked once";
}

TEST_F(StartMenuTest, ASaveSlotIsOfferedAndDecliningDeletesIt) {
    ReplayFile slot;
    slot.gameType = VERSUS_AI;
    // A slot's file carries the number of its game mode in its name, so each mode finds its own
    // save. The text comes from the program's own writer, which makes it a slot the reader
    // accepts.
    ASSERT_TRUE(engine.data->Write("Save/save_2.rpl", FormatReplayFile(slot)));
    Open();
    // Without this the tutorial's question would come first and the slot's dialog would not be the
    // one open below.
    engine.preferences->SetInt(Preferences::KEY_TUTORIAL_GAME, 1);  // the tutorial was offered
    menu->PlayGame(StartMenu::MENU_COMPUTER);
    EXPECT_EQ(dialog->dialogID, StartMenu::CONTINUE2);
    EXPECT_EQ(Message(), Language::Message(Language::CONTINUE_GAME));
    // No means the saved game is given up: its file is deleted and the panel for a new game opens
    // in the same step.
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
    // The record has to be on disk before the program starts. Its rating of 1712.4 is shown as the
    // whole number 1712, and its streak line fills the two places of the streak's text in the
    // order written.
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

    // A second trainer is loaded from the same puzzle list but without a record. If the player's
    // rating or past tries had a part in the choice, its daily puzzle could differ from the one
    // the menu starts.
    PuzzleTrainer newcomer;
    std::string error;
    ASSERT_TRUE(
        newcomer.Load(*engine.text->Load(PuzzleTrainer::LIST_RESOURCE), std::nullopt, error))
        << error;
    const MinedPuzzleEntry* daily = newcomer.Daily(PuzzleTrainer::Today());
    ASSERT_NE(daily, nullptr);
    Click("BUTTON_TrainerDaily");
    // The click leaves the whole choice in GameSettings: the mode, the trainer's kind of puzzle,
    // and the puzzle's file as the folder followed by the entry's name.
    EXPECT_EQ(GameSettings::instance->gamemode, PUZZLE);
    EXPECT_EQ(GameSettings::instance->puzzleTrainer, GameChoices::TRAINER_DAILY);
    EXPECT_EQ(GameSettings::instance->formationFile, PuzzleTrainer::PUZZLE_FOLDER + daily->name);
}

// A save slot the replay reader refuses is not offered: it is moved aside, where no autosave
// replaces it, and the player is told where; the mode's panel opens as without a slot.
TEST_F(StartMenuTest, ADamagedSaveSlotIsMovedAsideAndNamedNotOffered) {
    // Each round starts the program again on the same data folder, once for each mode that has a
    // slot here. The slot's number and its panel go together in the pair, since the file's name is
    // built from the number.
    for (const auto& [panel, slot] : {std::pair{StartMenu::MENU_COMPUTER, VERSUS_AI},
                                      std::pair{StartMenu::MENU_PLAYERS, VERSUS_PLAYER}}) {
        SCOPED_TRACE(slot);
        const std::string name = "Save/save_" + std::to_string(slot);
        ASSERT_TRUE(engine.data->Write(name + ".rpl", "2 1 0\ncut short"));
        Open();
        // This matters to the computer's panel, where the tutorial's question would otherwise come
        // ahead of the slot's message.
        engine.preferences->SetInt(Preferences::KEY_TUTORIAL_GAME, 1);
        {
            platform::LogCapture log;
            menu->PlayGame(panel);
        }
        EXPECT_EQ(dialog->dialogID, StartMenu::SAVE_SLOT_DAMAGED);
        EXPECT_NE(Message().find((DataRoot() / (name + ".damaged.rpl")).string()),
                  std::string::npos)
            << Message();
        EXPECT_FALSE(engine.data->Exists(name + ".rpl"));
        // The file is moved with its bytes unchanged, so the player loses nothing of it. The panel
        // is already open beneath the message, and closing the message needs no further step.
        EXPECT_EQ(*engine.data->Read(name + ".damaged.rpl"), "2 1 0\ncut short");
        EXPECT_TRUE(Shown(panel));
        dialog->Response(true);
        // The slot's old name is free now, so asking for the panel again finds no save and opens
        // no dialog.
        menu->PlayGame(panel);
        EXPECT_FALSE(dialog->IsOpen()) << "nothing left to offer";
    }
}

// Replays and own puzzles that their readers refuse are listed marked as damaged, in place of
// their dates.
TEST_F(StartMenuTest, DamagedReplaysAndPuzzlesAreMarkedInTheirLists) {
    ReplayFile replay;
    ASSERT_TRUE(engine.data->Write("Replays/good.rpl", FormatReplayFile(replay)));
    // The first 40 characters of a sound replay, which is too little for the reader to accept.
    ASSERT_TRUE(engine.data->Write("Replays/cut.rpl", FormatReplayFile(replay).substr(0, 40)));
    const std::string reserve = "0 0 0 0 0 0 0 0 0 0 0 0\n";
    ASSERT_TRUE(engine.data->Write("Puzzles/good.pzl",
                                   "2 0 2\n" + reserve + reserve + "0 0 0 0 0\n0 1 8 8 0\n"));
    // The header and the first reserve line are those of the good puzzle. Only the `x` in place of
    // the second reserve line makes the reader refuse it.
    ASSERT_TRUE(engine.data->Write("Puzzles/bad.pzl", "2 0 2\n" + reserve + "x\n"));
    Open();
    const std::string damaged = Language::Message(Language::DAMAGED_FILE);
    for (ListBox* list : {menu->LISTBOX_Replay, menu->LISTBOX_CustomPuzzles}) {
        ASSERT_EQ(list->data.size(), 2u);
        for (const auto& item : list->data) {
            const bool bad = item.title != "good";
            SCOPED_TRACE(item.title);
            // Compares two truths, so it fails both when a damaged file lacks the mark and when a
            // sound one carries it. Titles come without the file's extension, which is why "good"
            // alone tells them apart.
            EXPECT_EQ(item.date.find(damaged) != std::string::npos, bad) << item.date;
            if (!bad) {
                EXPECT_EQ(item.date, LocalDate(std::chrono::system_clock::now()));
            }
        }
    }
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
    // Made today, in the player's form of a date (here the language's, the year in full).
    EXPECT_EQ(formations.data[1].date, LocalDate(std::chrono::system_clock::now()));
    EXPECT_EQ(menu->LISTBOX_Replay->data.size(), 1u) << "only *.rpl";

    // DeleteItem only asks; the file goes when the dialog is answered with yes. As "beta" was also
    // the last formation used, its preference is emptied, so that it no longer names a deleted
    // file.
    formations.DeleteItem(1);
    EXPECT_EQ(dialog->dialogID, StartMenu::DELETE_FORMATION);
    dialog->Response(true);
    EXPECT_FALSE(engine.data->Exists("Formations/beta.gsf"));
    EXPECT_EQ(engine.preferences->GetString(Preferences::KEY_LAST_FORMATION), "");
    ASSERT_EQ(formations.data.size(), 1u);
    // The same question answered with no leaves the file where it is.
    formations.DeleteItem(0);
    dialog->Response(false);
    EXPECT_TRUE(engine.data->Exists("Formations/alpha.gsf"));
}

TEST_F(StartMenuTest, RulesPagesCountSwipeAndDrawEachPiecesMoves) {
    Open();
    // On a fresh store the swipe hint lies over the rules when they open, so it is put away first.
    menu->FinishSwipeTutor();
    menu->ShowMenu(StartMenu::MENU_RULES);
    EXPECT_EQ(menu->TEXT_PageCounter->label->text, "1 / 18");
    EXPECT_FALSE(menu->BUTTON_Pages_Left->active);
    // RULES_page counts from 0 while the counter shows it from 1. A step back from the first page
    // is ignored and does not wrap to the last.
    menu->RULES_NextPage(-1);
    EXPECT_EQ(menu->RULES_page, 0);
    EXPECT_EQ(menu->TEXT_Rules->label->text, Language::Message(Language::RULES_PAGE_1));

    // The pointer moves from 300 down to 200, a swipe to the left, which turns one page forward.
    // With the NextPage after it the page goes from 0 to 1 to 2.
    menu->SWIPER_Rules->PointerDown(300);
    menu->SWIPER_Rules->PointerUp(200);
    menu->RULES_NextPage(1);
    EXPECT_EQ(menu->RULES_page, 2) << "the king's page";
    EXPECT_TRUE(menu->PANEL_PieceView->active);
    EXPECT_NE(menu->TEXT_PieceRules->label->text.find(Language::Message(Language::PIECE_KING)),
              std::string::npos);
    // The two sprites are the king of each owner: the second owner's pictures follow the first's
    // at a distance of 14.
    EXPECT_NE(menu->TEXT_PieceRules->label->text.find("<sprite=0> <sprite=14>"), std::string::npos);
    EXPECT_EQ(menu->pieceMoves->Marked().size(), 8u) << "one step in every direction";
    EXPECT_FALSE(menu->SELECT_PieceTier->text->Parent()->active);

    menu->RULES_NextPage(1);  // the pawn: one step forward on the ground, more on a tower
    EXPECT_TRUE(menu->SELECT_PieceTier->text->Parent()->active);
    EXPECT_EQ(menu->pieceMoves->Marked(), (std::vector<std::pair<int, int>>{{5, 4}}));
    // Choosing the next tier changes the table's drawing and the marked squares together: the
    // material's tier becomes 2, and the pawn's single square becomes three.
    menu->SELECT_PieceTier->NextOption(1);
    EXPECT_FLOAT_EQ(menu->tableSprite->material->GetFloat("_Tier"), 2);
    EXPECT_EQ(menu->pieceMoves->Marked().size(), 3u);

    // Twenty steps from page 3 would lead to 23. The page stops at 17, the last of the 18, and the
    // right button goes away there as the left one did on the first page.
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
    // This tap comes too early and must change nothing. After 2.1 seconds of the engine's time the
    // same tap takes the hint away and stores that it was seen.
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
    // A fresh store selects language 0. The list shows the selection in the item's date column,
    // which has no date to show for a language.
    EXPECT_EQ(list.data[0].date, "<b>" + Language::Message(Language::SELECTED));
}

TEST_F(StartMenuTest, ALanguageWhoseFileIsMissingIsRefusedAndTheStoredOneKept) {
    // The authored data without the Russian file.
    const std::filesystem::path root = temp / "authored";
    // The data is copied to the test's own folder, so that removing a file leaves the real data
    // whole. The engine's text source is exchanged before Open, because the program reads its
    // texts from there as it starts.
    std::filesystem::copy(engine.text->Root(), root, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(root / "Languages" / "RU.txt"));
    engine.text = std::make_unique<platform::TextResources>(root);
    Open();
    // Item 4 is Russian, whose file was just removed. The refusal has to come before anything is
    // stored: the preference stays 0 and the mark stays on the first item.
    menu->LISTBOX_Language->SelectItem(4);
    EXPECT_EQ(dialog->dialogID, StartMenu::NOT_BUILT);
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_LANGUAGE), 0);
    EXPECT_EQ(menu->LISTBOX_Language->data[0].date, "<b>" + Language::Message(Language::SELECTED));
}

TEST_F(StartMenuTest, PuzzleTitlesAreTheListsLinesWithoutAByteOrderMark) {
    const std::filesystem::path root = temp / "authored";
    std::filesystem::copy(engine.text->Root(), root, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(root / "Puzzles");
    // The byte-order mark stands in a literal of its own because a hex escape takes in every hex
    // digit after it, and the F of "First" would be read as part of the last one. The text also
    // holds a carriage return and a blank line: neither may reach a title or count as a puzzle, so
    // two items remain.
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
    // The message must open over the menu without leaving its scene. Each dialog is answered
    // before the next case, so that one case cannot pass on the dialog of the one before.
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
        // The start only asks for the game's scene; the scene is there after the next frame. The
        // same holds for the way back at the end of the loop, so that the next round's Open starts
        // from the menu.
        engine.Step();
        ASSERT_EQ(engine.scenes.CurrentIndex(), 1) << c.what;
        ASSERT_NE(GameManager::instance, nullptr) << c.what;
        EXPECT_EQ(GameManager::instance->Mode(), c.mode) << c.what;
        // A game whose file could not be read would already stand at ENDED here, so this checks
        // the loading and not only the change of scene.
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
    // Set by hand, as this test needs the store ready for the links before Open. The
    // initialisation inside Open runs a second time and leaves the stored values alone.
    engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
    engine.preferences->SetString(LINK_STORE.key, "https://store.example.net/stackmate");
    engine.preferences->SetString(LINK_SOCIAL.key, "file:///etc/passwd");
    Open();
    menu->RateGame();
    EXPECT_EQ(dialog->dialogID, StartMenu::RATE);
    dialog->Response(true);
    ASSERT_EQ(engine.Device().OpenedUrls().size(), 1u);
    EXPECT_EQ(engine.Device().OpenedUrls()[0], "https://store.example.net/stackmate");
    // INVALID means that no question is pending: a link that opened needs no further word to the
    // player.
    EXPECT_EQ(dialog->dialogID, StartMenu::INVALID);

    menu->TwitterLink();
    // The stored address is not a web address, so it is not handed to the device: the list of
    // opened addresses stays at one. The failure message repeats the address, so the player can
    // see which setting is meant.
    dialog->Response(true);
    EXPECT_EQ(engine.Device().OpenedUrls().size(), 1u) << "only http and https are opened";
    EXPECT_EQ(dialog->dialogID, StartMenu::LINK_FAILED);
    EXPECT_NE(Message().find("file:///etc/passwd"), std::string::npos) << Message();
}

// Settings read from a damaged file: the menu opens on the panel the kept settings choose and
// tells the player, once, where the damaged file is kept.
TEST_F(StartMenuTest, ADamagedSettingsFileIsToldOnceAndItsSettingsKept) {
    // The one fault is the value `9x`, which is no whole number. The closing count of 4 agrees
    // with the four entries, so the entries around the bad one can be kept.
    std::ofstream(PreferenceFile(), std::ios::binary)
        << "stackmate-preferences 1\ni Agreement 1\ni Language 0\ni PrefVer 9x\n"
           "s namePlayer1 Alice\nend 4\n";
    {
        platform::LogCapture quiet;
        // The store reads its file when it is made, so a new one has to take the place of the
        // fixture's after the file is written.
        engine.preferences = std::make_unique<platform::PreferenceStore>(PreferenceFile());
    }
    // Opened as a first start on purpose: otherwise Open would store the acceptance itself, and
    // the check below could not tell whether it survived the damage.
    Open(true);
    EXPECT_TRUE(Shown(StartMenu::MENU_MAIN)) << "the terms stay accepted";
    EXPECT_EQ(dialog->dialogID, StartMenu::PREFERENCES_DAMAGED);
    const std::string kept = PreferenceFile().string() + ".damaged";
    EXPECT_NE(Message().find(kept), std::string::npos) << Message();
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(engine.preferences->GetString(Preferences::KEY_NAME_PLAYER1), "Alice");
    dialog->Response(true);
    EXPECT_EQ(dialog->dialogID, StartMenu::INVALID);

    // The menu's next start does not tell it again.
    StartProgram(engine, {});
    // Taken from the instance and not from `dialog`, because the second start builds the menu and
    // its dialog again.
    EXPECT_EQ(Dialog2::instance->dialogID, StartMenu::INVALID);
}

TEST_F(StartMenuTest, TheConsoleOpensAfterItsFourSwipes) {
    Open();
    // Calls the swiper's handler directly with a direction, leaving the pointer out. The order
    // that opens the console is 1, 1, -1, -1; the stray -1 after the first swipe neither counts
    // nor sets the progress back, so the fifth call here completes it.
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
    // The variant has a fixed formation, which is why the choice of a formation's type is disabled
    // with it.
    menu->SELECT_AI_Gamemode->NextOption(1);  // the 8x8 variant
    EXPECT_TRUE(menu->SELECT_FormationType->disabled);
    // The local player takes side 1, so the computer must hold side 0: Computer(0) exists,
    // Computer(1) does not, and the difficulty is asked of side 0.
    menu->SELECT_Player->SetButton(2);  // black
    menu->RADIO_AI_GameTimer->SelectButton(1);
    // The timers are chosen by position, not by time: option 1 of the game timer gives a clock of
    // 300 seconds, and option 4 of the player timer gives 60. The positions are what the
    // preferences store.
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
    // The way back built a new menu, so the fixture's pointer is fetched again before its widgets
    // are read.
    menu = StartMenu::instance;
    EXPECT_EQ(menu->SELECT_AI_Gamemode->GetOption(), 1) << "read back from the store";
    EXPECT_EQ(menu->RADIO_AI_GameTimer->GetOption(), 1);
    EXPECT_EQ(GameSettings::instance->tiles, 9) << "reset on the way back";
}

// "Saved formation" always opens the list, from either local mode, whatever name an earlier
// replay or save slot left behind; the formation clicked starts the mode that opened the list.
TEST_F(StartMenuTest, SavedFormationOpensTheListAndTheClickedOneStartsTheMode) {
    for (const char* name : {"Formations/alpha.gsf", "Formations/beta.gsf"})
        ASSERT_TRUE(engine.data->Write(name, "0 7 4 0\n1 6 4 0\n"));
    Open();
    struct Case {
        GAME_TYPE mode;
        int parent;
    } cases[] = {{VERSUS_PLAYER, StartMenu::MENU_PLAYERS}, {VERSUS_AI, StartMenu::MENU_COMPUTER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each round begins on a newly loaded menu, since the round before ended in a game.
        // LoadSceneNow takes effect at once, without a frame in between, so the new instance can
        // be fetched on the next line.
        engine.scenes.LoadSceneNow(MENU_SCENE);
        menu = StartMenu::instance;
        SelectButton* formation = c.mode == VERSUS_PLAYER ? menu->SELECT_Player_FormationType
                                                          : menu->SELECT_FormationType;
        (c.mode == VERSUS_PLAYER ? menu->SELECT_Player_Gamemode : menu->SELECT_AI_Gamemode)
            ->SetButton(0);
        formation->SetButton(2);
        // A name left in the settings must not be mistaken for the player's choice: StartGame has
        // to open the list even though a formation's name is already set.
        GameSettings::instance->SetFormationName("First game");  // a replay watched before
        menu->SetGameMode(c.mode);
        menu->StartGame();
        engine.Step();
        ASSERT_EQ(engine.scenes.CurrentIndex(), MENU_SCENE) << "the list comes first";
        ASSERT_TRUE(Shown(StartMenu::MENU_FORMATIONS));
        EXPECT_EQ(menu->menuParents[StartMenu::MENU_FORMATIONS], c.parent);
        // The items stand in the order of their names, so index 1 is "beta". The mode set before
        // the list opened has to last until this click, which starts the game and stores the name
        // as the last formation.
        menu->FORMATION_StartGame(1);
        engine.Step();
        EXPECT_EQ(engine.scenes.CurrentIndex(), GAME_SCENE);
        EXPECT_EQ(GameSettings::instance->gamemode, c.mode);
        EXPECT_EQ(GameSettings::instance->formationType, 2);
        EXPECT_EQ(GameSettings::instance->formationFile, "beta");
        EXPECT_EQ(engine.preferences->GetString(Preferences::KEY_LAST_FORMATION), "beta");
    }

    // The list opened by the computer menu's own button starts a game against the computer,
    // whatever mode was played last.
    engine.scenes.LoadSceneNow(MENU_SCENE);
    menu = StartMenu::instance;
    // A mode left over from another game. The panel's button has to replace it with the computer's
    // mode, as no SetGameMode follows here.
    GameSettings::instance->SetGameMode(PRACTICE);
    menu->ShowMenu(StartMenu::MENU_COMPUTER);
    Click("BUTTON_Formations");
    ASSERT_TRUE(Shown(StartMenu::MENU_FORMATIONS));
    menu->FORMATION_StartGame(0);
    engine.Step();
    EXPECT_EQ(GameSettings::instance->gamemode, VERSUS_AI);
    EXPECT_EQ(GameSettings::instance->formationFile, "alpha");
}

TEST_F(StartMenuTest, AChosenFormationWithoutOneSavedFallsBackToGenerated) {
    Open();
    menu->SELECT_AI_Gamemode->SetButton(0);
    menu->SELECT_FormationType->SetButton(2);
    menu->SetGameMode(VERSUS_AI);
    // With no formation on disk the list would have nothing to click. StartGame therefore changes
    // the type from 2 to 1 and goes straight on to the game.
    menu->StartGame();
    engine.Step();
    ASSERT_EQ(engine.scenes.CurrentIndex(), 1) << "the formation list is empty";
    EXPECT_EQ(GameSettings::instance->formationType, 1);
}

}  // namespace
}  // namespace stackmate
