/*
 * Brings a game to a new beginning or to its end: it restarts with or without the old formations,
 * turns a playback into a game that is played on, and leaves for the main menu. Restart and
 * MainMenu first halt the animation, the landing and the timers, so that no late callback acts on
 * a table already cleared. A local restart then goes through OnGameRestarted, while an online one
 * is left to the multiplayer side. Pieces are not created anew but moved between containers, and
 * the turn history and starting formations decide where they stand again.
 */
#include <algorithm>

#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "settings/game_settings.h"
#include "settings/language.h"

namespace stackmate {

// A seat in `CPU` is null when a person plays it. The computer players and the tutor are stopped
// one by one, as CancelAll reaches just the timers owned by this manager.
void GameManager::CancelPendingTimers() {
    for (ComputerPlayer* cpu : CPU)
        if (cpu != nullptr) cpu->StopMove();
    if (tutor != nullptr) tutor->StopMove();
    if (platform::Engine::HasCurrent()) platform::Engine::Get().timers.CancelAll(this);
}

// A landing piece that differs from the moving one and is in no container would be lost once the
// record is reset, so it is put among the promoted pieces first.
void GameManager::AbortLanding() {
    if (landing_.landing != nullptr && landing_.landing != landing_.piece &&
        ContainerOf(landing_.landing) == PieceContainer::NONE) {
        MoveToContainer(landing_.landing, PieceContainer::PROMOTED);
    }
    landing_ = {};
}

// Online, a restart without the formations looks for a new match, and one with them is a vote for
// a rematch.
void GameManager::Restart(bool keepFormations) {
    if (Mode() == TUTORIAL) return;
    StopAnimation();
    AbortLanding();
    CancelPendingTimers();
    if (Mode() != ONLINE) {
        OnGameRestarted(keepFormations);
        return;
    }
    if (multiplayer == nullptr) return;
    if (!keepFormations) {
        Notify(&GameObserver::OnMenu, false);
        multiplayer->QuickMatch();
    } else if (multiplayer->VoteRematch() && state_.live.game_state != ENDED) {
        // The vote was accepted while the game was still running, so this game ends here and the
        // menu shows the concession text.
        state_.live.game_state = ENDED;
        Notify(&GameObserver::OnMenuMessage, Language::Message(Language::CONCEDE1),
               Language::Message(Language::CONCEDE2));
    }
}

void GameManager::OnGameRestarted(bool keepFormations) {
    state_.endReason.reset();
    state_.drawCause.reset();
    state_.live.game_state = PLACE_KINGS;
    HideLastMoveMarkers();
    DeselectTable();
    Notify(&GameObserver::OnMenu, false);

    ClearTable();

    // Practice starts afresh even when the caller asks to keep the formations.
    const bool keep = keepFormations && state_.live.game_type != PRACTICE;
    const GameChoices* settings = Settings();
    const int formationType = settings != nullptr ? settings->formationType : 0;
    bool handPlacedKept = false;
    // 52 turns are the 26 placements of each side. With fewer the formations were not finished,
    // and the last branch drops the history.
    if (keep && formationType == 0 && state_.playerTurns.size() >= 52) {
        // A copy is needed because the history is cleared and then refilled from it.
        const std::vector<PlayerTurns> history = state_.playerTurns;
        state_.playerTurns.clear();
        AssignUnplacedPieces();
        for (size_t i = 0; i < 52; ++i) {
            const PlayerTurns& turn = history[i];
            Piece* piece = turn.piece;
            auto& queue = state_.unassignedPieces[piece->owner].unassigned[piece->type];
            // The turn points to one particular piece, so that very piece is sought in its
            // reserve; any other of its kind would not match the history.
            auto it = std::find(queue.begin(), queue.end(), piece);
            if (it == queue.end()) {
                platform::LogError("a placed piece is missing from its reserve");
                continue;
            }
            queue.erase(it);
            // The placements go back into the history, as saving a hand-placed game reads them
            // from there. Of 70 turns the first 52 return and the 18 moves are gone.
            state_.playerTurns.push_back(turn);
            state_.live.SetCell(turn.originalPos, piece);
            MoveToContainer(piece, PieceContainer::BOARD);
        }
        handPlacedKept = true;
    } else if (keep && formationType != 0) {
        state_.playerTurns.clear();
        AssignUnplacedPieces();
        // The pieces are turned by 180 degrees when the person sits on side 1: against a computer
        // on side 0, or online as player 1.
        const bool turned = HasComputer(0) || (Mode() == ONLINE && MULTIPLAYER_id == 1);
        for (int side = 0; side < 2; ++side)
            for (const PlayerTurns& entry : state_.startingFormation[side]) {
                // Any piece of the right kind will do here, since the formation is not part of the
                // turn history.
                Piece* piece = state_.unassignedPieces[side].GetByType(entry.piece->type);
                if (piece == nullptr) {
                    platform::LogError("a piece of the kept formation is missing from the reserve");
                    continue;
                }
                state_.live.SetCell(entry.originalPos, piece);
                SetPieceRotation(piece, turned ? 180.0f : 0.0f);
                MoveToContainer(piece, PieceContainer::BOARD);
            }
    } else {
        state_.playerTurns.clear();
    }
    ResetReserves();
    Notify(&GameObserver::OnInfo, std::string());
    Notify(&GameObserver::OnMoveLogged, std::string());
    Notify(&GameObserver::OnCheck, false);
    ReportProgress();
    OnGameStarted(keep);
    if (handPlacedKept) state_.stateTransition = true;
}

// Ends the playback and lets the game go on from the position reached, in its stored mode. A
// stored online game continues between two people at one device, there being no opponent
// connected.
void GameManager::FlashBack() {
    if (replay == nullptr) return;
    const int mode = replay->StoredMode();
    state_.live.game_type = mode == ONLINE ? VERSUS_PLAYER : static_cast<GAME_TYPE>(mode);
    replay->HideControls();
    if (State() == ENDED) {
        // The stored game ended with its last turn: nothing is to be played on.
        replay = nullptr;
        return;
    }
    // The side that did not make the newest turn is to move; with no turns played, side 0 begins.
    state_.live.player =
        state_.playerTurns.empty() ? 0 : OtherPlayer(state_.playerTurns.back().piece->owner);
    if (Mode() == VERSUS_AI) {
        const int person = replay->StoredPlayer();
        if (person != Player()) {
            // It is the computer's turn. The person is made the current side again so that
            // OnRoundEnded closes the person's round and play passes on. `replay` is dropped
            // before that call, so the round no longer ends within a playback.
            state_.live.player = person;
            replay = nullptr;
            OnRoundEnded(false);
            return;
        }
    } else if (Mode() == AI_BATTLE) {
        CPU = {sceneComputerPlayer, sceneComputerPlayer};
        if (aiBattle != nullptr) aiBattle->SetActive(true);
        // The same step back as above: the side that moved last is current again when its round is
        // closed.
        state_.live.player = OtherPlayer(Player());
        replay = nullptr;
        OnRoundEnded(false);
        return;
    }
    replay = nullptr;
}

void GameManager::MainMenu(bool save) {
    const platform::PreferenceStore* prefs =
        platform::Engine::HasCurrent() ? platform::Engine::Get().preferences.get() : nullptr;
    const bool autosave = prefs != nullptr && prefs->GetInt("AutoSave") == 1 &&
                          state_.live.game_state != ENDED && !state_.hadEnded;
    // A save that was not due leaves no error text and does not hinder leaving; only a real
    // failure leads to the question.
    if ((save || autosave) && !SaveProgress() && !lastWriteError_.empty()) {
        // Leaving would lose the game: the player is asked first, unless the dialog cannot be
        // shown (then the game is left as before, the failure logged).
        TellSaveFailed(true);
        if (AskingToLeaveUnsaved()) return;
    }
    // Stopping comes after saving, because SaveProgress looks at the running animation to stamp
    // the newest turn. It also leaves the game untouched if the player is being asked.
    StopAnimation();
    AbortLanding();
    CancelPendingTimers();
    if (scene_) scene_->LeaveToMainMenu();
}

void GameManager::ClearTable() {
    // The pieces are gathered in a separate list because moving them can change the containers
    // being walked.
    std::vector<Piece*> back = state_.pieces;
    back.insert(back.end(), state_.capturedPieces.begin(), state_.capturedPieces.end());
    for (Piece* piece : back)
        MoveToContainer(piece, PieceContainer::UNPLACED);
    state_.live.table.piecesCount = {0, 0};
    ResetReserves();
    state_.live.Clear();
}

void GameManager::ResetReserves() {
    for (auto& r : state_.unassignedPieces)
        r.Reset();
}

// Unlike ClearTable, this also forgets the turns and the starting formations, which a restart
// still needs after clearing. The reserves are filled last, ready for new formations.
void GameManager::ClearForFormations() {
    ClearTable();
    state_.playerTurns.clear();
    state_.startingFormation = {};
    AssignUnplacedPieces();
}

}  // namespace stackmate
