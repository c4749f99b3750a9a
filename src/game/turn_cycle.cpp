#include <algorithm>

#include "game/game_manager.h"
#include "game/puzzle.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/player_names.h"
#include "settings/turn_notation.h"

namespace stackmate {

namespace {

constexpr const char* REPLAY_STEP_TIMER = "REPLAY_AutoMovePiece";
// The fixed formation of the 8 by 8 variant, a text resource.
constexpr const char* SIMPLIFIED_FORMATION = "Simplified";

}  // namespace

void GameManager::OnGameStarted(bool dontGenerate) {
    ResetForStart();
    GameChoices* settings = Settings();
    const int formationType = settings != nullptr ? settings->formationType : 0;
    // A replay or a puzzle brings its own position on 8 tiles.
    if (Format() == SMALL_BOARD_FORMAT && state_.live.game_type != REPLAY &&
        !IsScriptedMode(Mode())) {
        PlaceSmallBoardFormation();
        dontGenerate = true;
    }
    if (!PrepareMode(dontGenerate, formationType)) return;
    SetUpReservesAndClocks();
    HandOverFirstTurn();
}

void GameManager::ResetForStart() {
    // A restart that keeps the formations has put them back in their cells already.
    KeepBoardPiecesThroughClear();
    AssignUnplacedPieces();
    state_.live.player = 0;
    if (Mode() != BUILDMODE) Notify(&GameObserver::OnActivePlayer, 0);
    Notify(&GameObserver::OnPieceCount, 0, 0);
    Notify(&GameObserver::OnPieceCount, 1, 0);
}

void GameManager::PlaceSmallBoardFormation() {
    // A restart that keeps the formations has already put them back on the board; reading
    // the fixed formation again would place a second set.
    if (state_.pieces.empty()) {
        bool read = true;
        for (int side = 0; side < 2; ++side)
            read = MULTIPLAYER_ReadFormation(side, SIMPLIFIED_FORMATION) && read;
        // Both sides play the fixed formation or neither does.
        if (!read)
            for (int side = 0; side < 2; ++side)
                ReturnFormationPieces(side);
    }
    if (GameChoices* settings = Settings()) settings->formationType = 1;
    HideSpawnablePieces();
}

void GameManager::NameSides() {
    // Two computer players (a battle placed by hand) are told apart by their levels.
    if (HasComputer(0) && HasComputer(1)) {
        NameSidesByLevel();
        return;
    }
    const std::string name1 = OwnPlayerName();
    for (int side = 0; side < 2; ++side)
        Notify(&GameObserver::OnPlayerName, side, HasComputer(side) ? ComputerName() : name1);
}

void GameManager::NameSidesByLevel() {
    for (int side = 0; side < 2; ++side)
        Notify(&GameObserver::OnPlayerName, side, LevelName(CPU_difficulty[side]));
}

void GameManager::GenerateBothFormations() {
    GenerateFormation(0);
    GenerateFormation(1);
}

bool GameManager::PrepareMode(bool dontGenerate, int formationType) {
    GameChoices* settings = Settings();
    switch (Mode()) {
        case VERSUS_AI:
            NameSides();
            if (dontGenerate) break;
            if (formationType == 2) {
                const int person = HasComputer(0) ? 1 : 0;
                const bool read =
                    settings != nullptr && ReadFormation(person, settings->formationFile);
                if (!read && settings != nullptr) {
                    settings->formationType = 1;
                    TellFormationRefused(settings->formationFile);
                }
                for (int side = 0; side < 2; ++side)
                    if (HasComputer(side) || !read) GenerateFormation(side);
            } else if (formationType == 1) {
                GenerateBothFormations();
            }
            break;
        case VERSUS_PLAYER:
            if (dontGenerate) break;
            if (formationType == 2) {
                // Both players set up the chosen formation, each on their own side.
                const bool read = settings != nullptr &&
                                  ReadFormation(0, settings->formationFile) &&
                                  ReadFormation(1, settings->formationFile);
                if (!read) {
                    for (int side = 0; side < 2; ++side)
                        ReturnFormationPieces(side);
                    if (settings != nullptr) settings->formationType = 1;
                    GenerateBothFormations();
                }
            } else if (formationType == 1) {
                GenerateBothFormations();
            }
            break;
        case REPLAY:
            // A refused file leaves an empty board and the menu, saying what is wrong.
            if (replay == nullptr || !replay->Load(settings != nullptr && settings->resumed)) {
                state_.live.game_state = ENDED;
                std::string title = Language::Message(Language::REPLAY_UNREADABLE);
                // A save slot that cannot be rebuilt is moved aside before the next autosave
                // of its mode replaces it, and the player is told where.
                if (settings != nullptr && settings->resumed)
                    if (const auto aside = SetSaveSlotAside(settings->formationFile))
                        title = stackmate::Format(Language::Message(Language::SAVE_SLOT_DAMAGED),
                                                  {*aside});
                Notify(&GameObserver::OnMenuMessage, title,
                       replay != nullptr ? replay->LoadError() : std::string());
                return false;
            }
            TUTORIAL_ShowTip(0, Language::TUTORIAL_REPLAY_START);
            break;
        case PUZZLE:
        case TUTORIAL:
            // A refused script leaves an empty board and the menu, saying what is wrong.
            if (puzzle == nullptr || !puzzle->Load(Mode() == TUTORIAL)) {
                state_.live.game_state = ENDED;
                Notify(&GameObserver::OnMenuMessage, Language::Message(Language::PUZZLE_UNREADABLE),
                       Script() != nullptr ? Script()->loadError : std::string());
                return false;
            }
            NameSides();
            if (Mode() == PUZZLE) CPU_difficulty = {100, 100};
            break;
        case ONLINE:
            // No move clock in a private room or for a spectator.
            if (multiplayer == nullptr ||
                (!multiplayer->IsPrivateRoom() && !multiplayer->IsSpectator())) {
                onlineTimers = true;
                state_.MULTIPLAYER_timeLeft =
                    static_cast<float>(multiplayer != nullptr ? multiplayer->MoveSeconds()
                                                              : OnlineMatch::DEFAULT_MOVE_SECONDS);
                moveClockSide_ = -1;
            }
            break;
        case AI_BATTLE:
            if (settings != nullptr) settings->formationType = 1;
            if (!dontGenerate) GenerateBothFormations();
            break;
        default:
            break;
    }
    return true;
}

void GameManager::SetUpReservesAndClocks() {
    if (!state_.pieces.empty()) {
        AssignPiecesMatrix();
        ResetReserves();
        AssignUnplacedPieces();
    } else {
        state_.live.game_state = PLACE_KINGS;
        if (Mode() != ONLINE || MULTIPLAYER_id == 0) SelectForPlacement(Player(), 1);
    }
    UpdateSpawnMenu(0);
    UpdateSpawnMenu(1);
    const GameChoices* settings = Settings();
    if (useTimers && settings != nullptr) {
        state_.timers = {static_cast<float>(settings->gameTimer),
                         static_cast<float>(settings->gameTimer)};
        ShowClock(0);
        ShowClock(1);
    }
}

void GameManager::ResumeSavedGame() {
    ReplayPlayback* playback = replay;  // the playback's end lets go of it
    const int mode = playback->StoredMode();
    playback->MakeAllMoves();
    // The slot is deleted once its game stands rebuilt; a game that could not be rebuilt
    // keeps it.
    if (!playback->HasMoves()) DeleteSaveSlot(mode);
    if (Mode() == AI_BATTLE) return;
    // The hand-over passes the turn from the side that made the newest turn.
    state_.live.player = state_.playerTurns.empty() ? 1 : state_.playerTurns.back().piece->owner;
    OnRoundEnded(false);
}

void GameManager::HandOverFirstTurn() {
    const GameChoices* settings = Settings();
    if (settings != nullptr && settings->resumed && replay != nullptr) {
        ResumeSavedGame();
        return;
    }
    if (Mode() == PRACTICE) {
        TUTORIAL_ShowTip(-1, Language::TUTORIAL_PRACTICE);
        state_.live.game_state = FREE_MOVES;
        OnRoundEnded(false);
        return;
    }
    state_.hadEnded = false;
    // A script opens with its first tip (the tutorial's welcome, a puzzle's theme).
    if (IsScriptedMode(Mode()))
        if (Puzzle* script = Script()) script->ShowTip();
    if (state_.pieces.empty()) {
        if (Mode() == TUTORIAL) return;
        state_.live.player = 0;
        OnRoundEnded(false);
        return;
    }
    // The hand-over gives the first turn to side 0, or to the position's side to move on an
    // analysis board.
    const Puzzle* script = Mode() == PUZZLE ? Script() : nullptr;
    state_.live.player =
        script != nullptr && script->analysis ? OtherPlayer(script->humanPlayer) : 1;
    if (Mode() == VERSUS_PLAYER) ChangeView(1, view_type);
    OnRoundEnded(false);
}

void GameManager::RecomputePosition() {
    CalculateAttacksMatrix(Player());
    CalculateAttacksMatrix(OtherPlayer(Player()));
    // The board copy's history is in the one order too (newest at the back).
    if (board != nullptr)
        board->UpdateBoard(state_.live.table.table,
                           {state_.live.KingSquare(0), state_.live.KingSquare(1)}, PiecesCount(),
                           state_.unassignedPieces, state_.playerTurns);
}

void GameManager::OnRoundEnded(bool redo) {
    // Whichever way the hand-over ends, the scene hears of the turns and the side to move.
    struct Report {
        GameManager& game;
        ~Report() {
            game.ReportProgress();
            game.PlayLandingSound();
        }
    } report{*this};
    state_.stateTransition = false;
    ShowPieceCounters();
    if (tutor != nullptr) tutor->ResetTip();
    if (CheckRepetition() && state_.live.game_type != PRACTICE &&
        state_.live.game_type != BUILDMODE) {
        OnGameEnded(REPETITION, DrawCause::Repetition);
        return;
    }
    tutorReady = false;
    if (Mode() == PRACTICE) {
        PRACTICE_OnRoundEnded();
        return;
    }
    HandOver();
    AdvancePhase();
    ShowTurn();
    if (GiveTurnToPlayerOrScript(redo)) return;
    if (!redo && useTimers && !state_.playerTurns.empty()) {
        PlayerTurns& newest = state_.playerTurns.back();
        newest.SetTimer(state_.timers[newest.piece->owner]);
    }
    if (State() == ENDED) return;
    DetectEnd();
}

void GameManager::HandOver() {
    state_.live.player = OtherPlayer(Player());
    RecomputePosition();
    // The list of turns marks a turn that gives check.
    if (!state_.playerTurns.empty())
        state_.playerTurns.back().check = State() != PLACE_KINGS &&
                                          state_.live.KingSquare(Player()).x >= 0 &&
                                          state_.live.KingAttacks(Player()) > 0;
    DeselectTable();
    Notify(&GameObserver::OnMoveLogged,
           state_.playerTurns.empty() ? std::string() : Move2String(state_.playerTurns.back()));
}

void GameManager::ReportProgress() {
    Notify(&GameObserver::OnTurns, state_.playerTurns);
    TurnStatus status;
    status.side = Player();
    status.local = !HasComputer(Player()) && state_.live.game_type != REPLAY &&
                   (Mode() != ONLINE || Player() == MULTIPLAYER_id);
    status.king = state_.live.KingSquare(Player());
    status.check =
        State() != PLACE_KINGS && status.king.x >= 0 && state_.live.KingAttacks(Player()) > 0;
    status.ended = State() == ENDED;
    Notify(&GameObserver::OnTurnStatus, status);
}

void GameManager::AdvancePhase() {
    const bool person = !HasComputer(Player());
    if (State() == PLACE_KINGS) {
        if (state_.live.KingSquare(Player()).x < 0) {
            if (person && (Mode() != ONLINE || Player() == MULTIPLAYER_id))
                SelectForPlacement(Player(), 1);
        } else if (state_.live.KingSquare(OtherPlayer(Player())).x >= 0) {
            state_.live.game_state = PLACE_PIECES;
        }
    }
    if (State() != PLACE_PIECES) return;
    if (PiecesCount()[0] >= MAX_PLACED_PIECES &&
        state_.live.table.piecesCount[1] >= MAX_PLACED_PIECES) {
        state_.live.game_state = FREE_MOVES;
        if (Mode() != TUTORIAL) {
            // Player 0 placed last and also moves first: the position is recomputed for
            // it, so that its check lines are the ones its moves obey.
            if (Player() != 0) {
                state_.live.player = 0;
                RecomputePosition();
            }
            state_.stateTransition = true;
        }
    } else if (rememberLastSpawn && person && state_.playerTurns.size() >= 2) {
        SelectLastSpawnKind();
    }
}

void GameManager::SelectLastSpawnKind() {
    const PlayerTurns& own = state_.playerTurns[state_.playerTurns.size() - 2];
    const int type = own.piece->type;
    if (own.piece->owner == Player() && type > 0 && type <= 12 &&
        state_.unassignedPieces[Player()].PiecesLeft(type) > 0) {
        const int element = state_.unassignedPieces[Player()].GetIdByType(type);
        SelectForPlacement(Player(), element);
        Notify(&GameObserver::OnReserveMarked, Player(), element);
    }
}

void GameManager::ShowTurn() {
    Notify(&GameObserver::OnTutorButtons, State() == FREE_MOVES);
    if (showGrid && view_type == MIRROR) GRID_OnChangeView(Player());
    ChangeView(Player(), view_type);
    if (Mode() != BUILDMODE) Notify(&GameObserver::OnActivePlayer, Player());
    state_.movablePieces = GetMovablePieces(Player());
    if (showAttacked) ShowAttackedPieces();
}

bool GameManager::GiveTurnToPlayerOrScript(bool redo) {
    if (Mode() == AI_BATTLE && BattleAutoPlay()) CPU_OnRoundEnded(CPU[Player()]);
    if (Mode() == VERSUS_AI && !redo) {
        CPU_OnRoundEnded(CPU[Player()]);
        if (HasComputer(Player())) return true;
    }
    // A computer player in the local seat of an online game (the bots) plays as it would
    // against a person.
    if (Mode() == ONLINE && !redo && state_.live.player == MULTIPLAYER_id &&
        HasComputer(Player())) {
        CPU_OnRoundEnded(CPU[Player()]);
        return true;
    }
    if (IsScriptedMode(Mode()) && puzzle != nullptr && puzzle->IsCpuTurn()) {
        puzzle->OnRoundEnded(Mode() == TUTORIAL);
        return true;
    }
    return false;
}

void GameManager::DetectEnd() {
    if (!state_.movablePieces.empty()) {
        if (CheckStallmate()) {
            OnGameEnded(REPETITION, DrawCause::BareMaterial);
            return;
        }
        TRAINER_ShowRecord();
        AwaitMove();
        return;
    }
    // Without a movable piece the side may still bring a reserve piece in. The double check
    // forbids spawning altogether, so it is tested here too (otherwise the game would wait for
    // a drop that can never be made).
    if (CanDropAny()) {
        Notify(&GameObserver::OnInfo, Language::Message(Language::TIP1));
        AwaitMove();
        return;
    }
    EndWithoutMoves();
}

void GameManager::EndWithoutMoves() {
    if (state_.live.KingAttacks(Player()) > 0)
        OnGameEnded(MATE);
    else
        OnGameEnded(REPETITION, DrawCause::NoMoves);
}

void GameManager::AwaitMove() {
    if (Mode() == REPLAY) REPLAY_OnRoundEnded();
    if (Mode() == ONLINE && multiplayer != nullptr && multiplayer->IsSpectator())
        multiplayer->MakeNextMove(GetTotalMoves());
    state_.isPieceMoving = false;
}

bool GameManager::CanDropAny() const {
    // A script's pause for its tip does not take the drops away.
    if (state_.unassignedPieces[Player()].PiecesLeft() == 0 ||
        PiecesCount()[Player()] >= MAX_PLACED_PIECES || !state_.live.CanSpawn(Player(), true))
        return false;
    for (Piece* piece : GetSpawnablePieces(Player()))
        if (!state_.live.CalculateSpawnPositions(piece).empty()) return true;
    return false;
}

bool GameManager::SideCanPlay() const {
    return !GetMovablePieces(Player()).empty() || CanDropAny();
}

void GameManager::PRACTICE_OnRoundEnded() {
    DeselectTable();
    if (state_.live.KingSquare(0).x < 0)
        SelectForPlacement(0, 1);
    else
        state_.live.game_state = FREE_MOVES;
    Notify(&GameObserver::OnTutorButtons, State() == FREE_MOVES);
    state_.isPieceMoving = false;
}

void GameManager::REPLAY_OnRoundEnded() {
    if (replay == nullptr || !platform::Engine::HasCurrent()) return;
    platform::Engine::Get().timers.Schedule(this, REPLAY_STEP_TIMER, replay->StepDelay(), [this] {
        if (replay != nullptr) replay->AutoMovePiece();
    });
}

// ----- small display helpers -----

void GameManager::ShowAttackedPieces() {
    Notify(&GameObserver::OnAttackedPieces, GetAttackedPieces(Player()));
}

void GameManager::ShowClock(int side) {
    Notify(&GameObserver::OnClock, side, state_.timers[side]);
}

void GameManager::ShowPieceCounters() {
    Notify(&GameObserver::OnPieceCount, 0, PiecesCount()[0]);
    Notify(&GameObserver::OnPieceCount, 1, PiecesCount()[1]);
}

void GameManager::DeselectTable() {
    Notify(&GameObserver::OnSelectionCleared);
}

void GameManager::SelectForPlacement(int side, int element) {
    Notify(&GameObserver::OnPlacementSelected, side, element);
}

void GameManager::ShowLastMoveMarkers(const PlayerTurns& turn) {
    if (!showLastMove) return;
    const Vec2i from{turn.originalPos.x, turn.originalPos.y};
    if (turn.type == NEW_PIECE)
        Notify(&GameObserver::OnLastMove, from, Vec2i{-1, -1});
    else
        Notify(&GameObserver::OnLastMove, from,
               Vec2i{turn.destinationPos.x, turn.destinationPos.y});
}

void GameManager::HideLastMoveMarkers() {
    Notify(&GameObserver::OnLastMoveHidden);
}

}  // namespace stackmate
