// Replay files and save slots: writing the game as a replay, reading one back into the board
// and the playback, and the automatic save when the game is left or the app is paused.

#include "game/data_file_name.h"
#include "game/game_manager.h"
#include "game/replay_file.h"
#include "game/stored_game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "rules/authored_data.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/player_names.h"
#include "settings/preferences.h"

namespace stackmate {

namespace {

// DataFileName joins one of these folders, a bare name and the extension into the path used in the
// data folder. Named replays and save slots share one file format and differ here just in their
// folder.
constexpr std::string_view REPLAY_FOLDER = "Replays";
constexpr std::string_view SAVE_FOLDER = "Save";
constexpr std::string_view REPLAY_EXTENSION = "rpl";
// REPLAY_CancelStep cancels by owner and name, so a playback step must be scheduled under this
// same string to be reached.
constexpr const char* REPLAY_STEP_TIMER = "REPLAY_AutoMovePiece";

// Null when no engine is running or when it holds no preference store, so a caller tests the
// result before reading a setting.
platform::PreferenceStore* Store() {
    return platform::Engine::HasCurrent() ? platform::Engine::Get().preferences.get() : nullptr;
}

}  // namespace

// One slot per mode: mode 2 gives "save_2", so saving a game replaces an earlier save of the same
// mode. Saving and deleting both take the name from here and must keep doing so to meet at the
// same file.
std::string GameManager::SaveSlotName(int mode) {
    return "save_" + std::to_string(mode);
}

// A file needs complete starting formations. For a hand-placed game these are the first 2 *
// MAX_PLACED_PIECES turns, so the history must be at least that long. Other games and playbacks
// are judged by their recorded formations. Missing settings count as formation type 0, hand
// placement.
bool GameManager::CanSaveReplay() const {
    const GameChoices* settings = Settings();
    const int formationType = settings != nullptr ? settings->formationType : 0;
    if (formationType == 0 && state_.live.game_type != REPLAY)
        return state_.playerTurns.size() >= static_cast<size_t>(2 * MAX_PLACED_PIECES);
    // Both sides' starting formations must be complete: each holds its side's king.
    for (const auto& formation : state_.startingFormation) {
        // An empty or half-filled formation has no king, so one side without its king is enough to
        // refuse the save.
        bool king = false;
        for (const PlayerTurns& entry : formation)
            king = king || entry.piece->type == KING;
        if (!king) return false;
    }
    return true;
}

// Gathers the header, the starting formations and the turns after them without changing the game.
// A turn goes either into a formation or into the moves, never into both, and `firstTurn` is the
// border between them.
ReplayFile GameManager::BuildReplayFile() const {
    const GameChoices* settings = Settings();
    ReplayFile file;
    // During playback the mode is REPLAY, which says nothing of how the game was played. The
    // stored mode and player are written again instead, so a resaved replay keeps its origin.
    const bool fromReplay = Mode() == REPLAY && replay != nullptr;
    file.gameType = fromReplay ? replay->StoredMode() : Mode();
    // The recorded formation must be empty too: with one present, the first turns are real moves
    // and must not be taken for placements.
    const bool handPlaced = Mode() != REPLAY && settings != nullptr &&
                            settings->formationType == 0 && state_.startingFormation[0].empty();
    file.formationType = handPlaced ? 0 : 1;
    // Zero stands for a game without clocks: ReadReplayText sets `useTimers` from this one field.
    file.gameTimer = useTimers && settings != nullptr ? settings->gameTimer : 0;
    file.playerTimer = settings != nullptr ? settings->playerTimer : 0;
    file.player = fromReplay ? replay->StoredPlayer() : GetHumanPlayer();
    file.tiles = Tiles();
    file.difficulty = CPU_difficulty;
    file.formatType = Format();
    file.viewType = view_type;
    for (int side = 0; side < 2; ++side)
        file.names[side] = scene_ ? scene_->PlayerName(side) : std::string();

    size_t firstTurn = 0;
    // The z of a placement's square is its tier, the fourth number of a formation line.
    auto entryOf = [](const PlayerTurns& t) {
        return ReplayFormationEntry{t.piece->type, t.originalPos.x, t.originalPos.y,
                                    t.originalPos.z};
    };
    if (handPlaced) {
        // The placements are the first 52 turns; each side's in the order it made them.
        firstTurn = std::min(state_.playerTurns.size(), static_cast<size_t>(2 * MAX_PLACED_PIECES));
        // The history holds both sides' placements in one list, so the owner of the piece decides
        // which formation gets the entry.
        for (size_t i = 0; i < firstTurn; ++i)
            file.formation[state_.playerTurns[i].piece->owner].push_back(
                entryOf(state_.playerTurns[i]));
    } else {
        for (int side = 0; side < 2; ++side)
            for (const PlayerTurns& entry : state_.startingFormation[side])
                file.formation[side].push_back(entryOf(entry));
    }
    // With 60 turns in a hand-placed game, 52 went into the formations and 8 are written as moves.
    // With recorded formations `firstTurn` is 0 and all 60 are moves.
    for (size_t i = firstTurn; i < state_.playerTurns.size(); ++i) {
        const PlayerTurns& t = state_.playerTurns[i];
        ReplayMove m;
        m.time = static_cast<int>(t.time);
        // A drop stores the kind and leaves `to` at (-1, -1); a move on the board leaves the type
        // at -1, which is how a reader tells them apart. The tier is not stored for either.
        if (t.type == NEW_PIECE) {
            m.type = t.piece->type;
            m.from = {t.originalPos.x, t.originalPos.y};
        } else {
            m.from = {t.originalPos.x, t.originalPos.y};
            m.to = {t.destinationPos.x, t.destinationPos.y};
        }
        file.moves.push_back(m);
    }
    return file;
}

// Leaves the reason of a failure in `lastWriteError_` and logs it; after a success the text is
// empty. Callers use that text to tell a failed write from a save that was not due.
bool GameManager::WriteDataFile(const std::string& file, std::string_view content) {
    lastWriteError_.clear();
    if (!platform::Engine::HasCurrent() || platform::Engine::Get().data == nullptr) {
        lastWriteError_ = "cannot write " + file + ": there is no data folder";
    } else if (std::string error; !platform::Engine::Get().data->Write(file, content, error)) {
        lastWriteError_ = error;
    } else {
        return true;
    }
    platform::LogError(lastWriteError_);
    return false;
}

bool GameManager::WriteReplayFile(const std::string& file) {
    return WriteDataFile(file, FormatReplayFile(BuildReplayFile()));
}

// False has several causes: formations incomplete, name refused, name already taken or write
// failed. The error text is cleared first, so a refusal does not show the message of an earlier
// write.
bool GameManager::SaveReplay(const std::string& name) {
    lastWriteError_.clear();
    if (!CanSaveReplay()) return false;
    const std::optional<std::string> file = DataFileName(REPLAY_FOLDER, name, REPLAY_EXTENSION);
    if (!file) {
        platform::LogError("replay name refused: " + name);
        return false;
    }
    platform::DataFolder& data = *platform::Engine::Get().data;
    data.CreateFolder(REPLAY_FOLDER);
    if (data.Exists(*file)) return false;  // a saved replay is never overwritten
    return WriteReplayFile(*file);
}

// False with an empty `lastWriteError_` means that nothing was written and there is no failure to
// tell the player, as for an online or ended game. False with a text means the game could not be
// saved, so callers look at both.
bool GameManager::SaveProgress() {
    lastWriteError_.clear();
    if (!CanSaveReplay() || Mode() == ONLINE || State() == ENDED) return false;
    const std::optional<std::string> file =
        DataFileName(SAVE_FOLDER, SaveSlotName(Mode()), REPLAY_EXTENSION);
    if (!file) return false;
    // A move still animating has not yet stamped the mover's clock on its turn.
    if (useTimers && ANIM_movePiece != 0 && !state_.playerTurns.empty()) {
        // This must come before the file is built, since BuildReplayFile copies the time out of
        // each turn.
        PlayerTurns& newest = state_.playerTurns.back();
        newest.SetTimer(state_.timers[newest.piece->owner]);
    }
    platform::DataFolder& data = *platform::Engine::Get().data;
    data.CreateFolder(SAVE_FOLDER);
    // A slot there that its reader refuses (never resumed, or resumed in vain) is kept aside,
    // not replaced without a word.
    if (data.Exists(*file)) {
        // The old slot is parsed just to learn whether it is readable, and the result is dropped.
        // A readable slot is overwritten below.
        const std::optional<std::string> old = data.Read(*file);
        ReplayFile stored;
        std::string error;
        if (!old || !ParseReplayFile(*old, *file, stored, error)) {
            if (const auto aside = data.SetAside(*file))
                platform::LogError("the save slot " + *file + " could not be read (" + error +
                                   "); it is kept as " + *aside);
            else {  // never replaced without a copy
                lastWriteError_ = "the unreadable save slot " + *file + " cannot be moved aside";
                return false;
            }
        }
    }
    if (!WriteReplayFile(*file)) return false;
    // Set after the write has succeeded, so the flag does not claim a slot that failed to be
    // written; DeleteSaveSlot clears it.
    savedToSlot_ = true;
    return true;
}

// Takes the slot's name, not its mode. The result is where the file went, and nullopt means that
// no file was moved: no data folder, no such slot, or the move failed.
std::optional<std::string> GameManager::SetSaveSlotAside(const std::string& slot) {
    if (!platform::Engine::HasCurrent() || platform::Engine::Get().data == nullptr)
        return std::nullopt;
    platform::DataFolder& data = *platform::Engine::Get().data;
    const std::optional<std::string> file = DataFileName(SAVE_FOLDER, slot, REPLAY_EXTENSION);
    if (!file || !data.Exists(*file)) return std::nullopt;
    const std::optional<std::string> aside = data.SetAside(*file);
    if (!aside) return std::nullopt;
    // The full path is preferred for the caller; if it cannot be resolved, the name inside the
    // data folder is returned.
    const auto path = data.Resolve(*aside);
    return path ? path->string() : *aside;
}

// `hadEnded` also keeps out a game that has been over once but whose state is no longer ENDED.
// SaveProgress tests the state alone, so a direct call does not have this limit.
void GameManager::AutoSave() {
    if (State() != ENDED && !state_.hadEnded) SaveProgress();
}

void GameManager::OnApplicationPause(bool pauseStatus) {
    // The call for coming back from a pause has nothing to save.
    if (!pauseStatus) return;
    const platform::PreferenceStore* prefs = Store();
    if (prefs == nullptr || prefs->GetInt(Preferences::KEY_AUTOSAVE) != 1) return;
    AutoSave();
    if (!lastWriteError_.empty()) TellSaveFailed();
}

// Picks the dialog for one of three cases: the program is quitting, the player is leaving for the
// main menu, or neither. Quitting outranks leaving when both hold. The quit is held back just when
// the question really is on screen, since otherwise nobody could answer it.
void GameManager::TellSaveFailed(bool leaving) {
    platform::ApplicationEvents& app = platform::Engine::Get().application;
    const bool quitting = app.IsQuitting();
    // A second close while the player is being asked: the player quits without saving.
    if (quitting && messageDialog != nullptr &&
        messageDialog->DialogID() == DIALOG_SAVE_FAILED_QUIT) {
        app.EndWithFailure();
        return;
    }
    const int id = quitting  ? DIALOG_SAVE_FAILED_QUIT
                   : leaving ? DIALOG_SAVE_FAILED_LEAVE
                             : DIALOG_SAVE_FAILED;
    const int message = quitting  ? Language::SAVE_FAILED_QUIT
                        : leaving ? Language::SAVE_FAILED_LEAVE
                                  : Language::SAVE_FAILED;
    const int accept = quitting  ? Language::QUIT_BUTTON
                       : leaving ? Language::MAIN_MENU
                                 : Language::OK;
    // Quitting and leaving can be called off, so these two offer Cancel; the plain notice has only
    // its OK.
    const bool choice = quitting || leaving;
    if (messageDialog != nullptr)
        messageDialog->ShowDialog(
            id, stackmate::Format(Language::Message(message), {lastWriteError_}),
            Language::Message(accept), choice ? Language::Message(Language::CANCEL) : std::string(),
            false, false);
    if (!quitting) return;
    // Asked in the window when the dialog could be shown; else the program ends as it must,
    // with the failure in its status.
    if (messageDialog != nullptr && messageDialog->DialogID() == id)
        app.HoldQuit();
    else
        app.EndWithFailure();
}

// MainMenu asks this right after TellSaveFailed. The ID is compared so that another dialog does
// not count as the question about leaving.
bool GameManager::AskingToLeaveUnsaved() const {
    return messageDialog != nullptr && messageDialog->DialogID() == DIALOG_SAVE_FAILED_LEAVE;
}

// A slot that does not exist is no error, and the flag is cleared in either case.
void GameManager::DeleteSaveSlot(int mode) {
    const std::optional<std::string> file =
        DataFileName(SAVE_FOLDER, SaveSlotName(mode), REPLAY_EXTENSION);
    if (file && platform::Engine::Get().data->Exists(*file))
        platform::Engine::Get().data->Delete(*file);
    savedToSlot_ = false;
}

// `resumed` chooses between the save slots and the named replays, and is passed on because
// ReadReplayText restores the view for a resumed game.
bool GameManager::ReadReplay(const std::string& file, bool resumed, std::string& error) {
    const std::string_view folder = resumed ? SAVE_FOLDER : REPLAY_FOLDER;
    const std::optional<std::string> name = DataFileName(folder, file, REPLAY_EXTENSION);
    if (!name) {
        error = "replay name refused: " + file;
        return false;
    }
    const std::optional<std::string> text = platform::Engine::Get().data->Read(*name);
    if (!text) {
        const auto path = platform::Engine::Get().data->Resolve(*name);
        error = "file " + (path ? path->string() : *name) + " not found";
        return false;
    }
    return ReadReplayText(*text, *name, resumed, error);
}

// Reads a path as given, outside the naming rules of the data folder, and treats it as a plain
// replay, not a resumed game.
bool GameManager::ReadReplayPath(const std::filesystem::path& path, std::string& error) {
    std::string text;
    if (!ReadAuthoredFile(path, text, error)) return false;
    return ReadReplayText(text, path.string(), false, error);
}

// Parses and checks the whole text first, then sets the rules, the board, the formations and the
// clocks. The turns are not played here but handed to `replay`, which plays them from the
// formations.
bool GameManager::ReadReplayText(std::string_view text, const std::string& source, bool resumed,
                                 std::string& error) {
    ReplayFile file;
    if (!ParseReplayFile(text, source, file, error) || replay == nullptr) return false;
    // Every turn must be one the rules allow where it is played, before anything of the file
    // is kept: it is played first on a controller of its own.
    if (!CheckStoredTurns(file, source, GivenRules(), error)) return false;
    GameChoices* settings = Settings();

    // The rules and the board the game was played with.
    if (file.headerFields > 5) state_.live.table.tiles = file.tiles;
    // Headers may have from 5 to 10 fields, and a value the file lacks keeps its present setting.
    // Difficulty takes two fields, the seventh and eighth, hence the test for more than 7.
    if (file.headerFields > 7) CPU_difficulty = file.difficulty;
    if (file.headerFields > 8) state_.live.formatType = file.formatType;
    UseFormatPatterns();
    CreateBoardView();
    if (ComputerPlayer* cpu = FindComputerPlayer(); cpu != nullptr) cpu->SetTiles(Tiles());
    // A game against the computer: its side is the computer's again (it moves once the
    // playback ends and play goes on).
    CPU = {nullptr, nullptr};
    // With the person stored as player 0, the computer gets seat 1.
    if (file.gameType == VERSUS_AI) CPU[OtherPlayer(file.player)] = sceneComputerPlayer;

    // Every formation line must put its piece down; otherwise nothing of the file stays.
    for (int rank = 0; rank < ReplayFile::FORMATION_PAIRS; ++rank)
        for (int side = 0; side < 2; ++side) {
            // A formation may have fewer than 26 entries, and the ranks past its end place
            // nothing.
            if (static_cast<size_t>(rank) >= file.formation[side].size()) continue;
            const ReplayFormationEntry& e = file.formation[side][rank];
            const std::string line = std::to_string(e.type) + " " + std::to_string(e.x) + " " +
                                     std::to_string(e.y) + " " + std::to_string(e.tier);
            // ParseGSF takes text, so the entry is put back into the form of a line: kind 3 at (4,
            // 7) on tier 1 becomes "3 4 7 1".
            if (!ParseGSF(line, side)) {
                error = AuthoredError(source, e.line, "this piece cannot stand there");
                // The sides are placed in turn, rank by rank, so both may already have pieces down
                // when one is refused.
                ReturnFormationPieces(0);
                ReturnFormationPieces(1);
                return false;
            }
        }
    if (Tiles() == 8) HideSpawnablePieces();

    if (settings != nullptr) {
        settings->formationType = 1;           // a replay always starts from formations
        settings->gameTimer = file.gameTimer;  // seconds, as the file has them
        settings->playerTimer = file.playerTimer;
        settings->tiles = Tiles();
    }
    useTimers = file.gameTimer != 0;
    Notify(&GameObserver::OnClocksUsed, useTimers);
    SetCamera();
    if (file.player == 1) ChangeView(1, SWITCH_CAMERA);
    if (file.headerFields > 9 && resumed && file.gameType == VERSUS_PLAYER) {
        view_type = static_cast<VIEW_TYPE>(file.viewType);
        TurnFarSideControls();
    }
    // The counter text is refreshed after the last AddMove so that it covers the full list.
    replay->Settings(file.gameType, file.player);
    for (int side = 0; side < 2; ++side)
        Notify(&GameObserver::OnPlayerName, side, ShownPlayerName(file.names[side], side));
    for (const ReplayMove& m : file.moves)
        replay->AddMove(m.type, m.from, m.to, m.time);
    replay->UpdateMovesText();
    return true;
}

// Cancels the playback step alone; the manager's other timers keep running, unlike with
// CancelPendingTimers.
void GameManager::REPLAY_CancelStep() {
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Cancel(this, REPLAY_STEP_TIMER);
}

}  // namespace stackmate
