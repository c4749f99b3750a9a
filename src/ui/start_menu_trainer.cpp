// The main menu's puzzle trainer: the player's rating and streak, the run's theme, and the
// start of a rated run or of the daily puzzle.
#include <cmath>

#include "game/puzzle_trainer.h"
#include "platform/random.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "ui/start_menu.h"
#include "widgets/select_button.h"

namespace stackmate {

namespace {

// Nodes that are null or carry no label are skipped, so callers need no checks of their own.
void SetText(platform::Node* node, const std::string& text) {
    if (node != nullptr && node->label) node->label->text = text;
}

}  // namespace

// Loads a trainer of its own on each call, so the rating and streak come from its record and not
// from numbers kept in the menu.
void StartMenu::TRAINER_Refresh() {
    // The run's theme as last chosen in this session.
    if (SELECT_TrainerTheme != nullptr)
        SELECT_TrainerTheme->SetButton(GameSettings::Create().trainerTheme);
    PuzzleTrainer trainer;
    std::string error;
    trainer.LoadFromEngine(error);
    const TrainerRecord& record = trainer.Record();
    // With no puzzles the rating line carries the message and the streak line is emptied, so
    // numbers from an earlier refresh do not stay beside it.
    if (trainer.Puzzles().empty()) {
        SetText(TEXT_TrainerRating, Language::Message(Language::TRAINER_NO_PUZZLE));
        SetText(TEXT_TrainerStreak, "");
        return;
    }
    // lround rounds to the nearest whole number, so a rating of 1499.5 is shown as 1500.
    SetText(TEXT_TrainerRating, Format(Language::Message(Language::TRAINER_RATING),
                                       {static_cast<int>(std::lround(record.player.rating))}));
    SetText(TEXT_TrainerStreak, Format(Language::Message(Language::TRAINER_STREAK),
                                       {record.streak, record.bestStreak}));
}

// Picks the puzzle first and touches the shared settings only once there is one.
void StartMenu::TRAINER_StartGame(bool daily) {
    PuzzleTrainer trainer;
    std::string error;
    trainer.LoadFromEngine(error);
    const int theme = SELECT_TrainerTheme != nullptr ? SELECT_TrainerTheme->GetOption() : 0;
    // The daily pick depends on today's value and ignores the theme; a run passes the theme and a
    // random source for the choice.
    const MinedPuzzleEntry* puzzle =
        daily
            ? trainer.Daily(PuzzleTrainer::Today())
            : trainer.Next(theme, "", [](int n) { return platform::Random::Shared().Range(0, n); });
    if (puzzle == nullptr) {
        SetText(TEXT_TrainerStreak, Language::Message(Language::TRAINER_NO_PUZZLE));
        return;
    }
    GameSettings& settings = GameSettings::Create();
    settings.SetGameMode(PUZZLE);
    settings.SetFormationName(std::string(PuzzleTrainer::PUZZLE_FOLDER) + puzzle->name);
    settings.puzzleTrainer = daily ? GameChoices::TRAINER_DAILY : GameChoices::TRAINER_RUN;
    // Stored for a daily puzzle too, so TRAINER_Refresh shows the same theme again.
    settings.trainerTheme = theme;
    StartGame();
}

}  // namespace stackmate
