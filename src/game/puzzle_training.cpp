// The puzzle trainer in the game: a mined puzzle played as a scripted puzzle, its try counted
// once (a failure at the first wrong move or hint, a success when solved without either), the
// solution played for the person after a second wrong move, and the next puzzle of the run.
#include <cmath>
#include <string>

#include "game/game_manager.h"
#include "game/puzzle.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"

namespace stackmate {

namespace {

constexpr const char* SOLUTION_TIMER = "TRAINER_ShowSolution";
constexpr double SOLUTION_DELAY = 1.0;
// The wrong moves after which the solution is shown.
constexpr int TRIES = 2;

// The name of the mined puzzle a formation file names ("Mined/NAME"), or nothing.
std::optional<std::string> MinedName(const std::string& formationFile) {
    const std::string_view folder = PuzzleTrainer::PUZZLE_FOLDER;
    if (!formationFile.starts_with(folder)) return std::nullopt;
    return formationFile.substr(folder.size());
}

// The theme a puzzle is titled by: the first of the trainer's themes, after "every theme",
// that it belongs to (its kind and length come first in the list).
int TitleMessage(const MinedPuzzleEntry& puzzle) {
    const auto& themes = TrainerThemes();
    for (size_t i = 1; i < themes.size(); ++i)
        if (themes[i].Matches(puzzle)) return themes[i].message;
    return Language::TRAINER;
}

int Rounded(double value) {
    return static_cast<int>(std::lround(value));
}

std::string RatingLine(const TrainerRecord& record) {
    return Format(Language::Message(Language::TRAINER_RATING), {Rounded(record.player.rating)}) +
           " · " +
           Format(Language::Message(Language::TRAINER_STREAK), {record.streak, record.bestStreak});
}

}  // namespace

bool GameManager::IsTrainerPuzzle() const {
    return trainer_ != nullptr && Mode() == PUZZLE;
}

void GameManager::TRAINER_Begin(Puzzle& script) {
    const GameChoices* settings = Settings();
    const std::optional<std::string> name =
        settings != nullptr && settings->puzzleTrainer != GameChoices::TRAINER_NONE
            ? MinedName(settings->formationFile)
            : std::nullopt;
    script.rightMoveMessage = Language::RIGHT_MOVE;
    if (!name) {
        trainer_.reset();
        trainerSession_ = {};
        return;
    }
    if (trainer_ == nullptr) {
        trainer_ = std::make_unique<PuzzleTrainer>();
        std::string error;
        trainer_->LoadFromEngine(error);  // a damaged record is logged; the run goes on afresh
    }
    // The same puzzle again (restarted) keeps its counted try.
    if (trainerSession_.name != *name) trainerSession_ = TrainerSession{*name, false, false, {}};
    trainerSession_.solution = false;
    script.OfferPreviousPuzzle(false);
    const MinedPuzzleEntry* entry = trainer_->Find(*name);
    if (entry == nullptr) return;
    script.SetName(settings->puzzleTrainer == GameChoices::TRAINER_DAILY
                       ? stackmate::Format(Language::Message(Language::TRAINER_DAILY_TITLE),
                                           {PuzzleTrainer::Today()})
                       : stackmate::Format(Language::Message(Language::TRAINER_PUZZLE_TITLE),
                                           {Language::Message(TitleMessage(*entry)),
                                            Rounded(trainer_->RatingOf(*entry).rating)}));
}

void GameManager::TRAINER_ShowRecord() {
    // On the person's turns, while no wrong move waits to be taken back.
    const Puzzle* script = Script();
    if (IsTrainerPuzzle() && script != nullptr && !script->IsCpuTurn() && !script->IsBadMove())
        ShowInfo(RatingLine(trainer_->Record()));
}

void GameManager::TRAINER_CountTry(bool solved) {
    if (trainer_ == nullptr || trainerSession_.counted) return;
    const MinedPuzzleEntry* entry = trainer_->Find(trainerSession_.name);
    if (entry == nullptr) return;
    trainerSession_.counted = true;
    trainerSession_.last = trainer_->RecordTry(*entry, solved);
    trainer_->Save();
}

void GameManager::TRAINER_OnWrongMove() {
    if (!IsTrainerPuzzle()) return;
    TRAINER_CountTry(false);
}

bool GameManager::TRAINER_ShowSolution() {
    Puzzle* script = Script();
    if (!IsTrainerPuzzle() || script == nullptr || !script->IsBadMove() || script->mistakes < TRIES)
        return false;
    trainerSession_.solution = true;
    script->rightMoveMessage = Language::TRAINER_SOLUTION;
    Undo();  // the wrong move goes back
    // The script plays the person's entries too, from here to the end.
    for (auto& entries : script->moves)
        for (size_t i = static_cast<size_t>(script->EntryIndex(script->humanPlayer));
             i < entries.size(); i += 2)
            entries[i].automatic = true;
    ShowTipBox(-1, Language::TRAINER_SOLUTION_INFO, false, false);
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Schedule(this, SOLUTION_TIMER, SOLUTION_DELAY, [this] {
            if (Puzzle* s = Script(); s != nullptr && State() != ENDED)
                s->MakeAutoMove(s->humanPlayer);
        });
    return true;
}

std::pair<std::string, std::string> GameManager::TRAINER_EndMenu() const {
    const Puzzle* script = Script();
    const bool solvedAlone = script != nullptr && script->solved && !trainerSession_.solution;
    std::string info;
    if (const std::optional<TrainerTry>& t = trainerSession_.last) {
        const int change = Rounded(t->after.rating) - Rounded(t->before.rating);
        std::string signedChange = change >= 0 ? "+" : "";
        signedChange += std::to_string(change);
        info +=
            stackmate::Format(Language::Message(Language::RATING_CHANGE),
                              {Rounded(t->before.rating), Rounded(t->after.rating), signedChange}) +
            "\n" +
            stackmate::Format(Language::Message(Language::TRAINER_STREAK),
                              {t->streak, t->bestStreak});
    }
    const int title = trainerSession_.solution ? Language::TRAINER_SOLUTION
                      : solvedAlone            ? Language::VICTORY
                                               : Language::DEFEAT;
    return {Language::Message(title), info};
}

void GameManager::TRAINER_Next() {
    Puzzle* script = Script();
    GameChoices* settings = Settings();
    if (trainer_ == nullptr || script == nullptr || settings == nullptr) return;
    const MinedPuzzleEntry* next =
        trainer_->Next(settings->trainerTheme, trainerSession_.name,
                       [](int n) { return platform::Random::Shared().Range(0, n); });
    if (next == nullptr) {
        script->ShowMenu(Language::Message(Language::TRAINER),
                         Language::Message(Language::TRAINER_NO_PUZZLE));
        return;
    }
    settings->formationFile = std::string(PuzzleTrainer::PUZZLE_FOLDER) + next->name;
    settings->puzzleTrainer = GameChoices::TRAINER_RUN;  // after the daily puzzle, a run
    StopAnimation();
    AbortLanding();
    CancelPendingTimers();
    OnGameRestarted(false);
    script->ShowMenu(false);
}

}  // namespace stackmate
