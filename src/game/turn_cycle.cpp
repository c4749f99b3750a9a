#include <algorithm>

#include "game/game_manager.h"
#include "game/piece_spawner.h"
#include "game/puzzle.h"
#include "game/table.h"
#include "game/user_interface.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"

namespace stackmate {

namespace {

constexpr const char* REPLAY_STEP_TIMER = "REPLAY_AutoMovePiece";
// The fixed formation of the 8 by 8 variant, a text resource.
constexpr const char* SIMPLIFIED_FORMATION = "Simplified";

}  // namespace

void GameManager::OnGameStarted(bool dontGenerate) {
    ResetForStart();
    GameSettings* settings = GameSettings::instance;
    const int formationType = settings != nullptr ? settings->formationType : 0;
    // A replay or a puzzle brings its own position on 8 tiles.
    if (formatType == SMALL_BOARD_FORMAT && game_type != REPLAY && !IsScriptedMode(game_type)) {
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
    player = 0;
    if (game_type != BUILDMODE) Notify(&GameObserver::OnActivePlayer, 0);
    Notify(&GameObserver::OnPieceCount, 0, 0);
    Notify(&GameObserver::OnPieceCount, 1, 0);
}

void GameManager::PlaceSmallBoardFormation() {
    // A restart that keeps the formations has already put them back on the board; reading
    // the fixed formation again would place a second set.
    if (pieces.empty()) {
        bool read = true;
        for (int side = 0; side < 2; ++side)
            read = MULTIPLAYER_ReadFormation(side, SIMPLIFIED_FORMATION) && read;
        // Both sides play the fixed formation or neither does.
        if (!read)
            for (int side = 0; side < 2; ++side)
                ReturnFormationPieces(side);
    }
    if (GameSettings* settings = GameSettings::instance) settings->formationType = 1;
    HideSpawnablePieces();
}

void GameManager::NameSides() {
    const std::string name1 =
        platform::Engine::HasCurrent() && platform::Engine::Get().preferences != nullptr
            ? platform::Engine::Get().preferences->GetString("namePlayer1")
            : std::string();
    for (int side = 0; side < 2; ++side)
        Notify(&GameObserver::OnPlayerName, side, HasComputer(side) ? "Cpu" : name1);
}

void GameManager::GenerateBothFormations() {
    GenerateFormation(0);
    GenerateFormation(1);
}

bool GameManager::PrepareMode(bool dontGenerate, int formationType) {
    GameSettings* settings = GameSettings::instance;
    switch (game_type) {
        case VERSUS_AI:
            NameSides();
            if (dontGenerate) break;
            if (formationType == 2) {
                const int person = HasComputer(0) ? 1 : 0;
                const bool read =
                    settings != nullptr && ReadFormation(person, settings->formationFile);
                if (!read && settings != nullptr) settings->formationType = 1;
                for (int side = 0; side < 2; ++side)
                    if (HasComputer(side) || !read) GenerateFormation(side);
            } else if (formationType == 1) {
                GenerateBothFormations();
            }
            break;
        case VERSUS_PLAYER:
            if (!dontGenerate && formationType == 1) GenerateBothFormations();
            break;
        case REPLAY:
            // A refused file leaves an empty board and the menu, saying what is wrong.
            if (replay == nullptr || !replay->Load(settings != nullptr && settings->resumed)) {
                game_state = ENDED;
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
            if (puzzle == nullptr || !puzzle->Load(game_type == TUTORIAL)) {
                game_state = ENDED;
                Notify(&GameObserver::OnMenuMessage, Language::Message(Language::PUZZLE_UNREADABLE),
                       std::string());
                return false;
            }
            NameSides();
            if (game_type == PUZZLE) CPU_difficulty = {100, 100};
            break;
        case ONLINE:
            // No move clock in a private room or for a spectator.
            if (multiplayer == nullptr ||
                (!multiplayer->IsPrivateRoom() && !multiplayer->IsSpectator())) {
                onlineTimers = true;
                MULTIPLAYER_timeLeft = 60;
                Notify(&GameObserver::OnMoveClockEnabled, 1);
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
    if (!pieces.empty()) {
        AssignPiecesMatrix();
        ResetReserves();
        AssignUnplacedPieces();
    } else {
        game_state = PLACE_KINGS;
        if (game_type != ONLINE || MULTIPLAYER_id == 0) SelectForPlacement(player, 1);
    }
    UpdateSpawnMenu(0);
    UpdateSpawnMenu(1);
    const GameSettings* settings = Settings();
    if (useTimers && settings != nullptr) {
        timers = {static_cast<float>(settings->gameTimer), static_cast<float>(settings->gameTimer)};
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
    if (game_type == AI_BATTLE) return;
    // The hand-over passes the turn from the side that made the newest turn.
    player = playerTurns.empty() ? 1 : playerTurns.back().piece->owner;
    OnRoundEnded(false);
}

void GameManager::HandOverFirstTurn() {
    const GameSettings* settings = Settings();
    if (settings != nullptr && settings->resumed && replay != nullptr) {
        ResumeSavedGame();
        return;
    }
    if (game_type == PRACTICE) {
        TUTORIAL_ShowTip(-1, Language::TUTORIAL_PRACTICE);
        game_state = FREE_MOVES;
        OnRoundEnded(false);
        return;
    }
    hadEnded = false;
    // A script opens with its first tip (the tutorial's welcome, a puzzle's theme).
    if (IsScriptedMode(game_type))
        if (Puzzle* script = Script()) script->ShowTip();
    if (pieces.empty()) {
        if (game_type == TUTORIAL) return;
        player = 0;
        OnRoundEnded(false);
        return;
    }
    player = 1;
    if (game_type == VERSUS_PLAYER) ChangeView(1, view_type);
    OnRoundEnded(false);
}

void GameManager::RecomputePosition() {
    CalculateAttacksMatrix(player);
    CalculateAttacksMatrix(OtherPlayer(player));
    // The board copy's history is in the one order too (newest at the back).
    if (board != nullptr)
        board->UpdateBoard(table, {live.KingSquare(0), live.KingSquare(1)}, piecesCount,
                           unassignedPieces, playerTurns);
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
    stateTransition = false;
    ShowPieceCounters();
    if (tutor != nullptr) tutor->ResetTip();
    if (CheckRepetition() && game_type != PRACTICE && game_type != BUILDMODE) {
        OnGameEnded(REPETITION, DrawCause::Repetition);
        return;
    }
    tutorReady = false;
    if (game_type == PRACTICE) {
        PRACTICE_OnRoundEnded();
        return;
    }
    HandOver();
    AdvancePhase();
    ShowTurn();
    if (GiveTurnToPlayerOrScript(redo)) return;
    if (!redo && useTimers && !playerTurns.empty()) {
        PlayerTurns& newest = playerTurns.back();
        newest.SetTimer(timers[newest.piece->owner]);
    }
    if (game_state == ENDED) return;
    DetectEnd();
}

void GameManager::HandOver() {
    player = OtherPlayer(player);
    RecomputePosition();
    DeselectTable();
    Notify(&GameObserver::OnMoveLogged,
           playerTurns.empty() ? std::string() : playerTurns.back().Move2String());
}

void GameManager::ReportProgress() {
    Notify(&GameObserver::OnTurns, playerTurns);
    TurnStatus status;
    status.side = player;
    status.local = !HasComputer(player) && game_type != REPLAY &&
                   (game_type != ONLINE || player == MULTIPLAYER_id);
    status.king = live.KingSquare(player);
    status.check = game_state != PLACE_KINGS && status.king.x >= 0 && live.KingAttacks(player) > 0;
    status.ended = game_state == ENDED;
    Notify(&GameObserver::OnTurnStatus, status);
}

void GameManager::AdvancePhase() {
    const bool person = !HasComputer(player);
    if (game_state == PLACE_KINGS) {
        if (live.KingSquare(player).x < 0) {
            if (person && (game_type != ONLINE || player == MULTIPLAYER_id))
                SelectForPlacement(player, 1);
        } else if (live.KingSquare(OtherPlayer(player)).x >= 0) {
            game_state = PLACE_PIECES;
        }
    }
    if (game_state != PLACE_PIECES) return;
    if (piecesCount[0] >= MAX_PLACED_PIECES && piecesCount[1] >= MAX_PLACED_PIECES) {
        game_state = FREE_MOVES;
        if (game_type != TUTORIAL) {
            // Player 0 placed last and also moves first: the position is recomputed for
            // it, so that its check lines are the ones its moves obey.
            if (player != 0) {
                player = 0;
                RecomputePosition();
            }
            stateTransition = true;
        }
    } else if (rememberLastSpawn && person && playerTurns.size() >= 2) {
        SelectLastSpawnKind();
    }
}

void GameManager::SelectLastSpawnKind() {
    const PlayerTurns& own = playerTurns[playerTurns.size() - 2];
    const int type = own.piece->type;
    if (own.piece->owner == player && type > 0 && type <= 12 &&
        unassignedPieces[player].PiecesLeft(type) > 0) {
        const int element = unassignedPieces[player].GetIdByType(type);
        SelectForPlacement(player, element);
        Notify(&GameObserver::OnReserveMarked, player, element);
    }
}

void GameManager::ShowTurn() {
    Notify(&GameObserver::OnTutorButtons, game_state == FREE_MOVES);
    if (showGrid && view_type == MIRROR) GRID_OnChangeView(player);
    ChangeView(player, view_type);
    if (game_type != BUILDMODE) Notify(&GameObserver::OnActivePlayer, player);
    movablePieces = GetMovablePieces(player);
    if (showAttacked) ShowAttackedPieces();
}

bool GameManager::GiveTurnToPlayerOrScript(bool redo) {
    if (game_type == AI_BATTLE && BattleAutoPlay()) CPU_OnRoundEnded(CPU[player]);
    if (game_type == VERSUS_AI && !redo) {
        CPU_OnRoundEnded(CPU[player]);
        if (HasComputer(player)) return true;
    }
    // A computer player in the local seat of an online game (the bots) plays as it would
    // against a person.
    if (game_type == ONLINE && !redo && player == MULTIPLAYER_id && HasComputer(player)) {
        CPU_OnRoundEnded(CPU[player]);
        return true;
    }
    if (IsScriptedMode(game_type) && puzzle != nullptr && puzzle->IsCpuTurn()) {
        puzzle->OnRoundEnded(game_type == TUTORIAL);
        return true;
    }
    return false;
}

void GameManager::DetectEnd() {
    if (!movablePieces.empty()) {
        if (CheckStallmate()) {
            OnGameEnded(REPETITION, DrawCause::BareMaterial);
            return;
        }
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
    if (live.KingAttacks(player) > 0)
        OnGameEnded(MATE);
    else
        OnGameEnded(REPETITION, DrawCause::NoMoves);
}

void GameManager::AwaitMove() {
    if (game_type == REPLAY) REPLAY_OnRoundEnded();
    if (game_type == ONLINE && multiplayer != nullptr && multiplayer->IsSpectator())
        multiplayer->MakeNextMove(GetTotalMoves());
    isPieceMoving = false;
}

bool GameManager::CanDropAny() const {
    // A script's pause for its tip does not take the drops away.
    if (unassignedPieces[player].PiecesLeft() == 0 || piecesCount[player] >= MAX_PLACED_PIECES ||
        !live.CanSpawn(player, true))
        return false;
    for (Piece* piece : GetSpawnablePieces(player))
        if (!live.CalculateSpawnPositions(piece).empty()) return true;
    return false;
}

bool GameManager::SideCanPlay() const {
    return !GetMovablePieces(player).empty() || CanDropAny();
}

void GameManager::PRACTICE_OnRoundEnded() {
    DeselectTable();
    if (live.KingSquare(0).x < 0)
        SelectForPlacement(0, 1);
    else
        game_state = FREE_MOVES;
    Notify(&GameObserver::OnTutorButtons, game_state == FREE_MOVES);
    isPieceMoving = false;
}

void GameManager::REPLAY_OnRoundEnded() {
    if (replay == nullptr || !platform::Engine::HasCurrent()) return;
    platform::Engine::Get().timers.Schedule(this, REPLAY_STEP_TIMER, replay->StepDelay(), [this] {
        if (replay != nullptr) replay->AutoMovePiece();
    });
}

// ----- small display helpers -----

void GameManager::ShowAttackedPieces() {
    Notify(&GameObserver::OnAttackedPieces, GetAttackedPieces(player));
}

void GameManager::ShowClock(int side) {
    Notify(&GameObserver::OnClock, side, static_cast<int>(timers[side]));
}

void GameManager::ShowPieceCounters() {
    Notify(&GameObserver::OnPieceCount, 0, piecesCount[0]);
    Notify(&GameObserver::OnPieceCount, 1, piecesCount[1]);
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
