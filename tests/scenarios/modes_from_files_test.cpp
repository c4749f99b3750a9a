// Puzzles, save slots and replay playback in the game scene as the program builds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/message_dialog.h"
#include "platform/log.h"
#include "scenarios/mode_scene_fixture.h"
#include "scene/ai_battle.h"
#include "scene/user_interface.h"
#include "settings/format.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "widgets/dialog2.h"

namespace stackmate::test {
namespace {

class ModesFromFiles : public ModeSceneTest {};

// Puzzle_7: the person (White) drops a knight on (6, 1); Black's king answers to (8, 3) in the
// first case and to (8, 1) in the second, each met by its own mate.
constexpr int KNIGHT_KIND = 7;
constexpr Vec2i RIGHT_DROP{6, 1};
constexpr Vec2i WRONG_DROP{4, 4};

TEST_F(ModesFromFiles, WrongPuzzleMovesAreRefutedUndoneAndTheFourthFails) {
    GameManager& g = Start(PUZZLE, "Puzzle_7");
    Puzzle& script = Script();
    ASSERT_EQ(script.moves.size(), 2u);
    for (int mistake = 1; mistake <= Puzzle::MAX_MISTAKES; ++mistake) {
        ASSERT_TRUE(Play(KNIGHT_KIND, WRONG_DROP)) << mistake;
        EXPECT_EQ(script.mistakes, mistake);
        if (mistake == Puzzle::MAX_MISTAKES) break;
        engine.Advance(3);
        ASSERT_EQ(g.Turns().size(), 2u) << "the computer refutes wrong move " << mistake;
        EXPECT_NE(g.State(), ENDED);
        EXPECT_EQ(script.TEXT_BadMove->label->text, Language::Message(Language::WRONG_MOVE));
        // A second wrong move while one is pending is refused; undo takes both turns back.
        EXPECT_FALSE(PlayAnyMove());
        EXPECT_EQ(g.Turns().size(), 2u);
        EXPECT_EQ(script.mistakes, mistake);
        g.UndoButton();
        EXPECT_TRUE(g.Turns().empty());
        EXPECT_FALSE(script.HasBadMove());
        EXPECT_EQ(g.Player(), 0);
    }
    engine.Advance(3);
    EXPECT_EQ(g.State(), ENDED);
    EXPECT_TRUE(script.IsMenuShown());
    EXPECT_EQ(script.MENU_Title->label->text, Language::Message(Language::DEFEAT));
    EXPECT_EQ(engine.preferences->GetInt("Puzzle_0"), 0) << "a failed puzzle is not solved";
}

TEST_F(ModesFromFiles, TheReplyPrunesTheCasesAndTheMateSolvesThePuzzle) {
    GameManager& g = Start(PUZZLE, "Puzzle_7");
    Puzzle& script = Script();
    EXPECT_EQ(script.TEXT_PuzzleName->label->text, "The knight drop");
    ASSERT_TRUE(Play(KNIGHT_KIND, RIGHT_DROP));
    EXPECT_EQ(script.moves.size(), 2u) << "both cases open with this drop";
    engine.Advance(2);
    ASSERT_EQ(g.Turns().size(), 2u) << "the scripted reply";
    ASSERT_EQ(script.moves.size(), 1u) << "the case the reply disagrees with is gone";
    const Puzzle::Moves finish = script.moves.front()[2];
    ASSERT_TRUE(Play(finish.type, finish.originalPos, finish.destinationPos));
    engine.Advance(2);
    EXPECT_EQ(g.State(), ENDED);
    EXPECT_TRUE(script.solved);
    EXPECT_EQ(script.MENU_Title->label->text, Language::Message(Language::VICTORY));
    EXPECT_EQ(engine.preferences->GetInt("Puzzle_0"), 1 << 7);

    // The next puzzle opens from the menu with a fresh script; there is no puzzle before 0.
    g.NextPuzzle(1);
    EXPECT_EQ(settings().formationFile, "Puzzle_8");
    EXPECT_NE(g.State(), ENDED);
    EXPECT_TRUE(g.Turns().empty());
    EXPECT_FALSE(Script().IsMenuShown());
    settings().formationFile = "Puzzle_0";
    g.NextPuzzle(-1);
    EXPECT_EQ(settings().formationFile, "Puzzle_0");
}

// The scene is laid out for the board the file brings, not for the settings' size.
TEST_F(ModesFromFiles, PuzzlesAndReplaysOnTheSmallBoardLayTheSceneOutForIt) {
    GameManager* g = &Start(PUZZLE, "Puzzle_4");  // an 8x8 puzzle
    EXPECT_EQ(g->Tiles(), 8);
    EXPECT_EQ(Hud().tiles, 8);
    settings().gamemode = VERSUS_PLAYER;  // a two-player game on the 8x8 board
    settings().formationType = 1;
    settings().formationFile = "";
    settings().gameType = SMALL_BOARD_FORMAT;
    settings().tiles = 8;
    g = &Build();
    settings().gameType = 0;
    ASSERT_EQ(g->Tiles(), 8);
    ASSERT_TRUE(PlayAnyMove());
    ASSERT_TRUE(g->SaveReplay("small"));
    g = &Start(REPLAY, "small");
    EXPECT_EQ(g->Tiles(), 8);
    EXPECT_EQ(Hud().tiles, 8);
}

TEST_F(ModesFromFiles, ACustomPuzzleIsReadFromTheDataFolderAndHasNoNextPuzzle) {
    std::filesystem::create_directories(DataRoot() / "Puzzles");
    std::ofstream(DataRoot() / "Puzzles" / "Mine.pzl")
        << "2 0 2\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0\n0 1 8 8 0\n";
    GameManager& g = Start(PUZZLE, "Mine");
    EXPECT_TRUE(Script().IsCustom());
    EXPECT_TRUE(Script().HasFreeMoves());
    EXPECT_EQ(g.PiecesCount()[0] + g.PiecesCount()[1], 2);
    g.NextPuzzle(1);
    EXPECT_EQ(settings().formationFile, "Mine");
}

// A game left mid-way (the app paused) is saved to its mode's slot and resumed from it: the
// same turns, the slot gone, and play going on (the computer answering in a computer game).
TEST_F(ModesFromFiles, SaveSlotsResumeEveryModeAndTheComputerMovesOn) {
    for (GAME_TYPE mode : {VERSUS_AI, VERSUS_PLAYER, AI_BATTLE}) {
        GameManager* g = &Start(mode);
        if (mode == AI_BATTLE) {
            Battle().SetAutoPlay();
            engine.Advance(12);
        } else {
            ASSERT_TRUE(PlayAnyMove()) << mode;
            engine.Advance(mode == VERSUS_AI ? 3 : 0.5);
            if (mode == VERSUS_PLAYER) {
                ASSERT_TRUE(PlayAnyMove());
            }
        }
        const size_t turns = g->Turns().size();
        ASSERT_GE(turns, 2u) << mode;
        const Vec3i lastTo = g->Turns().back().destinationPos;
        engine.application.Pause(true);
        ASSERT_TRUE(SlotExists(mode)) << mode;

        g = &Resume(mode);
        EXPECT_EQ(g->Mode(), mode);
        EXPECT_EQ(g->Turns().size(), turns) << mode;
        EXPECT_EQ(g->Turns().back().destinationPos, lastTo) << mode;
        EXPECT_FALSE(SlotExists(mode)) << "the slot goes once its game stands rebuilt";
        EXPECT_FALSE(scene->root.Find("Canvas/REPLAY_Panel")->active) << "no playback controls";
        if (mode != AI_BATTLE) {
            EXPECT_TRUE(Hud().BUTTON_Undo->active) << mode;
        }
        EXPECT_NE(g->State(), ENDED);
        if (mode == AI_BATTLE) {
            Battle().SetAutoPlay();
            engine.Advance(6);
            EXPECT_GT(g->Turns().size(), turns) << "the battle goes on";
            continue;
        }
        EXPECT_EQ(g->Player(), 0) << mode;
        ASSERT_TRUE(PlayAnyMove()) << mode;
        if (mode == VERSUS_AI) {
            engine.Advance(3);
            EXPECT_EQ(g->Turns().size(), turns + 2) << "the computer answers after resuming";
        }
    }
}

// The person's move lands, the app is paused before the computer answers: the resumed game
// hands the turn to the computer, which moves; the clocks stand as they were saved.
TEST_F(ModesFromFiles, AResumedComputerGameSavedOnThePersonsMoveGoesOnWithTheComputer) {
    settings().gameTimer = 300;
    GameManager* g = &Start(VERSUS_AI);
    ASSERT_TRUE(PlayAnyMove());
    engine.Advance(0.1);
    ASSERT_EQ(g->Turns().size(), 1u);
    const int clock = static_cast<int>(g->Clock(0));
    engine.application.Pause(true);
    ASSERT_TRUE(SlotExists(VERSUS_AI));

    settings().gameTimer = 300;
    g = &Resume(VERSUS_AI);
    ASSERT_EQ(g->Turns().size(), 1u);
    EXPECT_NEAR(g->Clock(0), clock, 1.0f) << "the mover's clock is its saved time, not 0";
    engine.Advance(3);
    ASSERT_EQ(g->Turns().size(), 2u) << "the computer plays its turn";

    // Left and resumed twice more: every rebuilt turn keeps its time, so the clocks stand as
    // they were (not only the newest turn's side).
    const int computerClock = static_cast<int>(g->Clock(1));
    for (int again = 0; again < 2; ++again) {
        engine.application.Pause(true);
        g = &Resume(VERSUS_AI);
        ASSERT_EQ(g->Turns().size(), 2u);
        EXPECT_NEAR(g->Clock(0), clock, 1.0f) << again;
        EXPECT_NEAR(g->Clock(1), computerClock, 1.0f) << again;
    }
}

// A save slot that cannot be rebuilt is moved aside, where the next autosave of its mode does
// not replace it, and the menu names its new place; one its reader refuses and that was never
// resumed is kept aside the same way before an autosave writes the slot.
TEST_F(ModesFromFiles, ABrokenSaveSlotIsKeptAsideNotOverwritten) {
    std::filesystem::create_directories(DataRoot() / "Save");
    const auto slot = DataRoot() / "Save" / "save_1.rpl";
    const auto aside = DataRoot() / "Save" / "save_1.damaged.rpl";
    const std::string broken = "1 1 0 0 0 9\nA\nB\n";  // no starting position
    std::ofstream(slot) << broken;
    GameManager* g = nullptr;
    {
        platform::LogCapture log;
        g = &Resume(VERSUS_PLAYER);
    }
    EXPECT_EQ(g->State(), ENDED);
    EXPECT_FALSE(std::filesystem::exists(slot));
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_NE(Hud().TEXT_MenuTitle->label->text.find(aside.string()), std::string::npos)
        << Hud().TEXT_MenuTitle->label->text;
    EXPECT_TRUE(Hud().MENU_GameEnded->active);

    // A new game of the mode, left mid-way over a broken slot that was never resumed.
    std::ofstream(slot) << "not a replay";
    settings().resumed = false;
    Start(VERSUS_PLAYER);
    ASSERT_TRUE(PlayAnyMove());
    ASSERT_TRUE(PlayAnyMove());
    {
        platform::LogCapture log;
        engine.application.Pause(true);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "save_1.damaged-2.rpl"));
    }
    ASSERT_TRUE(SlotExists(VERSUS_PLAYER));
    std::ifstream kept(DataRoot() / "Save" / "save_1.damaged-2.rpl");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a replay");
    std::ifstream first(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), broken);
}

// The autosave fails (here its folder cannot be made): the cause is told in the window. As the
// window is being closed the player is asked first; quitting then, or closing again, ends the
// program with a failure status, and staying goes on with the game. Minimised, the player is
// told and nothing is held. Leaving for the main menu asks too: leave without saving, or stay.
enum class SaveFailure { ClosedAgain, Stay, Quit, Minimised, Leave, StayInGame };

class FailedAutosave : public ModeSceneTest, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(FailedAutosave, IsToldAndAClosingWindowAsksFirst) {
    const SaveFailure c = GetParam();
    GameManager& g = Start(VERSUS_PLAYER);
    ASSERT_TRUE(PlayAnyMove());
    ASSERT_TRUE(PlayAnyMove());
    std::filesystem::remove_all(DataRoot() / "Save");
    std::filesystem::create_directories(DataRoot());
    std::ofstream(DataRoot() / "Save") << "a file where the folder should be";
    Dialog2& dialog = *Dialog2::instance;
    platform::LogCapture log;
    const bool leaving = c == SaveFailure::Leave || c == SaveFailure::StayInGame;
    if (c == SaveFailure::Minimised) {
        engine.application.Pause(true);
        EXPECT_EQ(dialog.dialogID, DIALOG_SAVE_FAILED);
    } else if (leaving) {
        g.MainMenu(false);
        EXPECT_EQ(dialog.dialogID, DIALOG_SAVE_FAILED_LEAVE);
        EXPECT_FALSE(engine.scenes.IsLoading()) << "not left before the player answers";
    } else {
        EXPECT_FALSE(engine.application.RequestQuit()) << "held to ask the player";
        EXPECT_EQ(dialog.dialogID, DIALOG_SAVE_FAILED_QUIT);
    }
    EXPECT_NE(dialog.TEXT_message->label->text.find("Not a directory"), std::string::npos)
        << dialog.TEXT_message->label->text;
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Not a directory"));
    EXPECT_FALSE(engine.application.EndsWithFailure());
    switch (c) {
        case SaveFailure::ClosedAgain:
            EXPECT_TRUE(engine.application.RequestQuit());
            break;
        case SaveFailure::Stay:
        case SaveFailure::Quit:
        case SaveFailure::Minimised:
        case SaveFailure::Leave:
        case SaveFailure::StayInGame:
            dialog.Response(c != SaveFailure::Stay && c != SaveFailure::StayInGame);
            break;
    }
    EXPECT_EQ(engine.scenes.IsLoading(), c == SaveFailure::Leave) << "the main menu is loaded";
    const bool fails = c == SaveFailure::ClosedAgain || c == SaveFailure::Quit;
    EXPECT_EQ(engine.application.EndsWithFailure(), fails);
    EXPECT_EQ(engine.Device().QuitRequested(), c == SaveFailure::Quit);
    EXPECT_NE(g.State(), ENDED);
    if (fails || c == SaveFailure::Leave) return;

    // Once the save works again, the window closes at once.
    std::filesystem::remove(DataRoot() / "Save");
    EXPECT_TRUE(engine.application.RequestQuit());
    EXPECT_FALSE(engine.application.EndsWithFailure());
    EXPECT_TRUE(SlotExists(VERSUS_PLAYER));
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedAutosave,
                         ::testing::Values(SaveFailure::ClosedAgain, SaveFailure::Stay,
                                           SaveFailure::Quit, SaveFailure::Minimised,
                                           SaveFailure::Leave, SaveFailure::StayInGame));

TEST_F(ModesFromFiles, AnEndedGameLeavesNoSlot) {
    GameManager& g = Start(VERSUS_PLAYER);
    ASSERT_TRUE(PlayAnyMove());
    ASSERT_TRUE(PlayAnyMove());
    engine.application.Pause(true);
    ASSERT_TRUE(SlotExists(VERSUS_PLAYER));
    g.OnGameEnded(CONCEDE);
    EXPECT_FALSE(SlotExists(VERSUS_PLAYER)) << "the slot of a game that ended is deleted";
    engine.application.Pause(true);
    EXPECT_FALSE(SlotExists(VERSUS_PLAYER)) << "an ended game is not saved again";
}

// Playback: one step per press, none while a turn is animated, and automatic play one turn per
// step delay at each of the four speeds.
TEST_F(ModesFromFiles, ReplayPlaybackStepsAndPlaysAtTheFourSpeeds) {
    GameManager* g = &Start(VERSUS_PLAYER);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(PlayAnyMove()) << i;
    ASSERT_TRUE(g->SaveReplay("watch"));
    ASSERT_FALSE(g->SaveReplay("watch")) << "a saved replay is never overwritten";

    engine.preferences->SetInt(Preferences::KEY_ANIMATED_MOVE, 1);
    g = &Start(REPLAY, "watch");
    Replay& replay = *dynamic_cast<Replay*>(g->GetReplay());
    ASSERT_EQ(replay.moves.size(), 12u);
    EXPECT_TRUE(replay.panel->active);
    EXPECT_FALSE(Hud().BUTTON_Undo->active) << "the playback's own back button stands there";
    EXPECT_EQ(replay.TEXT_Moves->label->text, "0 / 12");
    replay.MovePiece(false);
    replay.MovePiece(false);  // the first turn is still being animated
    EXPECT_EQ(replay.currentMove, 1);
    engine.Advance(1.5);
    replay.MovePiece(false);
    engine.Advance(1.5);
    EXPECT_EQ(replay.currentMove, 2);
    EXPECT_EQ(replay.TEXT_Moves->label->text, "2 / 12");

    const double delays[] = {2.0, 1.0, 0.5, 0.25};
    for (int speed = 0; speed < Replay::MAX_SPEED; ++speed) {
        EXPECT_EQ(replay.speed, speed);
        EXPECT_DOUBLE_EQ(replay.StepDelay(), delays[speed]);
        EXPECT_EQ(replay.BUTTON_Speed->Find("text")->label->text, Replay::SPRITE_Speed[speed]);
        replay.IncreaseSpeed();
    }
    EXPECT_EQ(replay.speed, 0) << "the speed goes round";

    replay.IncreaseSpeed();  // 1 s a turn; the animation takes less
    replay.SetAutoPlay();
    EXPECT_TRUE(replay.IsAutoPlay());
    engine.Advance(1.8);
    const int afterTwoSteps = replay.currentMove;
    EXPECT_GE(afterTwoSteps, 3);
    EXPECT_LE(afterTwoSteps, 4);
    replay.SetAutoPlay();
    engine.Advance(5);
    EXPECT_EQ(replay.currentMove, afterTwoSteps) << "paused";
    replay.SetAutoPlay();
    engine.Advance(30);
    EXPECT_EQ(replay.currentMove, 12);
    EXPECT_FALSE(replay.IsAutoPlay()) << "play stops at the last turn";
    EXPECT_EQ(replay.TEXT_Moves->label->text, "12 / 12");
}

// The arrow keys press the playback's step buttons: right plays the next turn, left takes one back.
TEST_F(ModesFromFiles, TheArrowKeysStepAReplayForwardAndBack) {
    GameManager* g = &Start(VERSUS_PLAYER);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(PlayAnyMove()) << i;
    ASSERT_TRUE(g->SaveReplay("keys"));
    g = &Start(REPLAY, "keys");
    Replay& replay = *dynamic_cast<Replay*>(g->GetReplay());
    const auto press = [this](platform::KeyCommand command) {
        engine.keys.Press(command);
        engine.Advance(1.5);
    };
    press(platform::KeyCommand::StepForward);
    press(platform::KeyCommand::StepForward);
    EXPECT_EQ(replay.currentMove, 2);
    EXPECT_EQ(replay.TEXT_Moves->label->text, "2 / 4");
    press(platform::KeyCommand::StepBack);
    EXPECT_EQ(replay.currentMove, 1);
    EXPECT_EQ(replay.TEXT_Moves->label->text, "1 / 4");
}

// The replay's tips open the first replay; "don't show this again" keeps them away after.
TEST_F(ModesFromFiles, TheReplayTipsAreShownUntilTheyAreSkipped) {
    GameManager* g = &Start(VERSUS_PLAYER);
    ASSERT_TRUE(PlayAnyMove());
    ASSERT_TRUE(g->SaveReplay("tips"));
    for (int start = 0; start < 3; ++start) {
        g = &Start(REPLAY, "tips");
        UserInterface& ui = Hud();
        const bool skipped = engine.preferences->GetInt(Preferences::KEY_TUTORIAL_REPLAY) > 0;
        EXPECT_EQ(ui.TUTORIAL_Box->active, !skipped) << start;
        if (start == 0) {
            ui.TUTORIAL_Step(1);  // the next tip
            EXPECT_TRUE(ui.TUTORIAL_Box->active);
            EXPECT_FALSE(skipped);
        } else if (start == 1) {
            EXPECT_TRUE(ui.TUTORIAL_Box->active) << "not skipped yet";
            ui.TUTORIAL_ToggleSkip();
            EXPECT_EQ(ui.TUTORIAL_Skip->Find("text")->label->text, UserInterface::SkipText(true));
            ui.TUTORIAL_Step(1);
            EXPECT_FALSE(ui.TUTORIAL_Box->active);
        }
    }
    EXPECT_EQ(engine.preferences->GetInt(Preferences::KEY_TUTORIAL_REPLAY), 1);
}

TEST_F(ModesFromFiles, ARefusedReplayLeavesAnEmptyBoardAndTheMenu) {
    std::filesystem::create_directories(DataRoot() / "Replays");
    std::ofstream(DataRoot() / "Replays" / "broken.rpl") << "3 1 0 0 0 7\nA\nB\n";
    GameManager& g = Start(REPLAY, "broken");
    EXPECT_EQ(g.State(), ENDED);
    EXPECT_EQ(g.PiecesCount()[0] + g.PiecesCount()[1], 0);
    EXPECT_NE(g.GetReplay()->LoadError().find("broken.rpl"), std::string::npos);
    EXPECT_TRUE(Hud().MENU_GameEnded->active);
}

// A turn the rules forbid is refused in the window as on the command line: a replay holding one
// is not opened (its line named under the menu's title), and a puzzle whose script replies with
// one ends unsolved, its menu naming the line.
TEST_F(ModesFromFiles, IllegalTurnsOfAReplayOrAPuzzleScriptAreRefusedAtTheirLine) {
    const std::filesystem::path data = std::string(STACKMATE_TEST_DATA_DIR) + "/illegal_turns";
    std::filesystem::create_directories(DataRoot() / "Replays");
    std::filesystem::copy_file(data / "replay_illegal_general_leap.rpl",
                               DataRoot() / "Replays" / "leap.rpl");
    GameManager& replay = Start(REPLAY, "leap");
    EXPECT_EQ(replay.State(), ENDED);
    EXPECT_EQ(replay.PiecesCount()[0] + replay.PiecesCount()[1], 0);
    EXPECT_TRUE(Hud().MENU_GameEnded->active);
    EXPECT_TRUE(Hud().TEXT_MenuDescription->label->text.ends_with("leap.rpl:56: illegal turn"))
        << Hud().TEXT_MenuDescription->label->text;

    std::filesystem::create_directories(DataRoot() / "Puzzles");
    std::filesystem::copy_file(data / "puzzle_illegal_reply_completes.pzl",
                               DataRoot() / "Puzzles" / "Reply.pzl");
    GameManager& g = Start(PUZZLE, "Reply");
    Puzzle& script = Script();
    ASSERT_TRUE(Play(-1, {5, 7}, {6, 7}));  // the first entry of every case
    engine.Advance(3);
    // The first case left answers (5, 6) to (4, 1), which the rules forbid: nothing is played.
    EXPECT_EQ(g.Turns().size(), 1u);
    EXPECT_EQ(g.State(), ENDED);
    EXPECT_FALSE(script.solved);
    EXPECT_TRUE(script.IsMenuShown());
    EXPECT_EQ(script.MENU_Title->label->text, Language::Message(Language::PUZZLE_UNREADABLE));
    EXPECT_TRUE(script.MENU_Info->label->text.ends_with("Reply.pzl:23: illegal turn"))
        << script.MENU_Info->label->text;
}

// A saved formation the game cannot play (no king) is replaced by a generated one, and the
// player is told so in the window.
TEST_F(ModesFromFiles, ARefusedSavedFormationIsToldToThePlayer) {
    std::filesystem::create_directories(DataRoot() / "Formations");
    std::ofstream(DataRoot() / "Formations" / "kingless.gsf") << "1 1 0 0\n1 1 1 0\n";
    GameManager& g = Start(VERSUS_AI, "kingless", 2);
    EXPECT_EQ(g.PiecesCount(), (std::array<int, 2>{26, 26})) << "both sides generated";
    Dialog2& dialog = *Dialog2::instance;
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.dialogID, DIALOG_INFO);
    EXPECT_EQ(dialog.TEXT_message->label->text,
              stackmate::Format(Language::Message(Language::FORMATION_REFUSED), {"kingless"}));
}

}  // namespace
}  // namespace stackmate::test
