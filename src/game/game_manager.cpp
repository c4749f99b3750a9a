#include "game/game_manager.h"

#include <algorithm>

#include "game/ai_battle.h"
#include "game/board_space.h"
#include "game/piece_spawner.h"
#include "game/table.h"
#include "game/user_interface.h"
#include "game/views.h"
#include "platform/engine.h"
#include "platform/fps_manager.h"
#include "platform/log.h"
#include "settings/game_settings.h"

namespace stackmate {

GameManager* GameManager::instance = nullptr;

GameManager::GameManager() {
    if (instance != nullptr) {
        inert_ = true;  // the first controller wins; this one does nothing
        return;
    }
    instance = this;
    live.SetPatterns(&patterns);
    live.pieces = &pieces;
}

GameManager::GameManager(Standalone) {
    live.SetPatterns(&patterns);
    live.pieces = &pieces;
}

GameManager::~GameManager() {
    if (inert_) return;
    if (platform::Engine::HasCurrent()) {
        auto& engine = platform::Engine::Get();
        engine.timers.CancelAll(this);
        engine.frames.RemoveAll(this);
        engine.application.RemoveAll(this);
    }
    UseAnimationRequest(false);
    if (instance == this) instance = nullptr;
}

const GameSettings* GameManager::Settings() const {
    return GameSettings::instance;
}

void GameManager::ConnectScene(Table* table, const std::array<MENU_PieceSpawner*, 2>& menus,
                               UserInterface* hud, Views* sceneViews) {
    tableManager = table;
    MENU_Spawner = menus;
    ui = hud;
    views = sceneViews;
    GameObserver* parts[] = {hud, table, menus[0], menus[1], sceneViews};
    for (GameObserver* part : parts)
        if (part != nullptr) AddObserver(*part);
}

void GameManager::AddObserver(GameObserver& observer) {
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end())
        observers_.push_back(&observer);
}

void GameManager::RemoveObserver(GameObserver& observer) {
    std::erase(observers_, &observer);
}

// ----- pieces and containers -----

Piece* GameManager::CreatePiece(PIECE_TYPE type, int owner) {
    auto piece = std::make_unique<Piece>();
    piece->type = type;
    piece->owner = owner;
    piece->id = static_cast<int>(ownedPieces_.size());
    Piece* raw = piece.get();
    ownedPieces_.push_back(std::move(piece));
    unplacedPieces.push_back(raw);
    return raw;
}

void GameManager::CreatePieceSets(const PieceSet& set) {
    for (int owner = 0; owner < 2; ++owner)
        for (int type = 0; type < static_cast<int>(set.size()); ++type)
            for (int n = 0; n < set[type]; ++n)
                CreatePiece(static_cast<PIECE_TYPE>(type), owner);
}

const std::vector<Piece*>& GameManager::Pieces(PieceContainer container) const {
    static const std::vector<Piece*> none;
    switch (container) {
        case PieceContainer::BOARD:
            return pieces;
        case PieceContainer::UNPLACED:
            return unplacedPieces;
        case PieceContainer::CAPTURED:
            return capturedPieces;
        case PieceContainer::PROMOTED:
            return promotedPieces;
        case PieceContainer::NONE:
            break;
    }
    return none;
}

PieceContainer GameManager::ContainerOf(const Piece* piece) const {
    auto has = [piece](const std::vector<Piece*>& c) {
        return std::find(c.begin(), c.end(), piece) != c.end();
    };
    if (piece == nullptr) return PieceContainer::NONE;
    if (has(pieces)) return PieceContainer::BOARD;
    if (has(unplacedPieces)) return PieceContainer::UNPLACED;
    if (has(capturedPieces)) return PieceContainer::CAPTURED;
    if (has(promotedPieces)) return PieceContainer::PROMOTED;
    return PieceContainer::NONE;
}

void GameManager::MoveToContainer(Piece* piece, PieceContainer container) {
    if (piece == nullptr) return;
    for (auto* list : {&pieces, &unplacedPieces, &capturedPieces, &promotedPieces})
        list->erase(std::remove(list->begin(), list->end(), piece), list->end());
    switch (container) {
        case PieceContainer::BOARD:
            pieces.push_back(piece);
            break;
        case PieceContainer::UNPLACED:
            unplacedPieces.push_back(piece);
            break;
        case PieceContainer::CAPTURED:
            capturedPieces.push_back(piece);
            break;
        case PieceContainer::PROMOTED:
            promotedPieces.push_back(piece);
            break;
        case PieceContainer::NONE:
            break;
    }
}

float GameManager::PieceRotation(const Piece* piece) const {
    auto it = rotations_.find(piece);
    return it == rotations_.end() ? 0.0f : it->second;
}

void GameManager::SetPieceRotation(const Piece* piece, float degrees) {
    rotations_[piece] = degrees;
}

// ----- scene start and setup -----

void GameManager::Start() {
    if (inert_ || started_) return;
    started_ = true;
    UsePatterns();
    live.Clear();
    for (auto& f : startingFormation)
        f.clear();
    ResetReserves();
    view_type = NORMAL;
    GamePreferences();
    GameSetup();
    GameCustomisations();
    // The battle's play, step and undo controls belong to the AI battle only.
    if (aiBattle != nullptr) aiBattle->SetActive(game_type == AI_BATTLE);
    TurnFarSideControls();
    if (game_type != PUZZLE && game_type != TUTORIAL)
        puzzle = nullptr;
    else if (game_type == TUTORIAL && puzzle != nullptr)
        puzzle->Remove(true);
    if (game_type != REPLAY) replay = nullptr;
    if (game_type != BUILDMODE && buildmode != nullptr) buildmode->active = false;
    if (formatType == REVISED_FORMAT) REVISED_AdjustPieceMoves();
    UsePatterns();

    if (platform::Engine::HasCurrent()) {
        platform::Engine& engine = platform::Engine::Get();
        engine.frames.OnFixedUpdate(this, [this](float dt) { FixedStep(dt); });
        engine.application.OnPause(this, [this](bool paused) { OnApplicationPause(paused); });
    }

    const std::string name1 =
        platform::Engine::HasCurrent() && platform::Engine::Get().preferences != nullptr
            ? platform::Engine::Get().preferences->GetString("namePlayer1")
            : std::string();
    if (game_type == VERSUS_PLAYER) {
        Notify(&GameObserver::OnPlayerName, 0, name1);
        Notify(&GameObserver::OnPlayerName, 1, std::string("Player2"));
    } else if (game_type == PRACTICE) {
        Notify(&GameObserver::OnPlayerName, 0, name1);
        Notify(&GameObserver::OnPlayerName, 1, std::string());
    }
    if (game_type == ONLINE) {
        if (multiplayer != nullptr) multiplayer->StartGame(false);
        return;
    }
    if (game_type == VERSUS_AI) {
        if (HasComputer(0)) {
            CPU[0]->SetPlayer(0);
            ChangeView(1, SWITCH_CAMERA);
        }
        if (HasComputer(1)) CPU[1]->SetPlayer(1);
    }
    if (game_type == AI_BATTLE)
        for (int side = 0; side < 2; ++side)
            Notify(&GameObserver::OnPlayerName, side,
                   "difficulty-" + std::to_string(CPU_difficulty[side] + 1));
    OnGameStarted(false);
}

void GameManager::TurnFarSideControls() {
    // In the views that turn pieces for the far player, its reserve menu and the info line
    // face that player.
    if (view_type != SWITCH_PIECE && view_type != MIRROR) return;
    if (MENU_Spawner[1] != nullptr && MENU_Spawner[1]->panel != nullptr)
        MENU_Spawner[1]->panel->localRotation += 180;
    if (ui != nullptr) ui->RotateInfo();
}

void GameManager::GameSetup() {
    const GameSettings* settings = Settings();
    if (settings == nullptr) return;
    formatType = settings->gameType;
    tiles = settings->tiles;
    if (formatType == SMALL_BOARD_FORMAT) tiles = SMALL_BOARD_TILES;
    board = std::make_unique<BoardView>(tiles, formatType, &patterns);
    game_type = static_cast<GAME_TYPE>(settings->gamemode);

    ComputerPlayer* cpu = FindComputerPlayer();
    if (cpu != nullptr) cpu->SetTiles(tiles);
    tutor = showBestMove ? cpu : nullptr;
    if (cpu == nullptr) showBestMove = false;
    if (game_type == REPLAY) return;

    SetCamera();
    CPU = {nullptr, nullptr};
    if (game_type == VERSUS_AI && cpu != nullptr) {
        const int side = (settings->player + 1) % 2;
        CPU[side] = cpu;
        CPU_difficulty[side] = settings->difficulty;
    } else if (game_type == AI_BATTLE && cpu != nullptr) {
        CPU = {cpu, cpu};
        CPU_difficulty = {settings->difficulty, settings->difficulty_2};
    } else if (game_type == VERSUS_PLAYER) {
        view_type = static_cast<VIEW_TYPE>(settings->cameraType);
    } else if (game_type == ONLINE) {
        canUndo = false;
    }
    useTimers = settings->gameTimer != 0;
    Notify(&GameObserver::OnClocksUsed, useTimers);
}

void GameManager::GamePreferences() {
    const platform::PreferenceStore* prefs =
        platform::Engine::HasCurrent() ? platform::Engine::Get().preferences.get() : nullptr;
    auto on = [prefs](const char* key) { return prefs != nullptr && prefs->GetInt(key) != 0; };
    const GameSettings* settings = Settings();
    const GAME_TYPE mode =
        settings != nullptr ? static_cast<GAME_TYPE>(settings->gamemode) : game_type;
    showAttacked = on("ShowDanger");
    showLastMove = on("ShowLastMove");
    showBestMove = on("Tutor");
    showGrid = on("Coordinates");
    if (!showGrid)
        for (platform::Node* labels : grid)
            if (labels != nullptr) labels->active = false;
    if (mode == BUILDMODE || mode == PRACTICE) showLastMove = false;
    canUndo = true;
    if (!on("Undo") && mode != ONLINE) {
        canUndo = false;
        Notify(&GameObserver::OnUndoDisabled);
    }
    if (!on("Tips")) Notify(&GameObserver::OnTipsDisabled);
    Notify(&GameObserver::OnMovesShown, on("ShowMoves"));
    Notify(&GameObserver::OnActivePlayerMarked, on("ActivePlayer"));
    useAnim = mode != ONLINE && prefs != nullptr && prefs->GetInt("AnimateMove") > 0;
    rememberLastSpawn = mode != TUTORIAL && mode != BUILDMODE && on("RememberSpawn");
    UseAnimationRequest(useAnim);
}

void GameManager::UseAnimationRequest(bool on) {
    if (FPSrequest && FPSManager::instance != nullptr)
        FPSManager::instance->RemoveRequest(FPSrequest);
    FPSrequest.reset();
    if (!on) return;
    FPSrequest = std::make_shared<FPSController>("anim", this);
    if (FPSManager::instance != nullptr) FPSManager::instance->AddFpsRequest(FPSrequest);
}

void GameManager::UsePatterns() {
    patterns.Assign(pieceType);
}

void GameManager::REVISED_AdjustPieceMoves() {
    pieceType = REVISED_pieceType;
}

void GameManager::UseFormatPatterns() {
    if (formatType == REVISED_FORMAT)
        REVISED_AdjustPieceMoves();
    else if (STANDARD_pieceType)
        pieceType = *STANDARD_pieceType;
    UsePatterns();
}

// ----- queries -----

bool GameManager::CanMakeMove(int currentPlayer) const {
    if (game_type == BUILDMODE) return true;
    if (currentPlayer != player) return false;
    if (game_type == AI_BATTLE && aiBattle != nullptr && !BattleAutoPlay() && !isPieceMoving)
        return true;
    if (HasComputer(currentPlayer)) return false;
    if (game_type == PUZZLE) return puzzle == nullptr || !puzzle->IsCpuTurn();
    if (game_type == ONLINE) return currentPlayer == MULTIPLAYER_id;
    return true;
}

bool GameManager::CanSelect() const {
    return (game_state == PLACE_PIECES || game_state == FREE_MOVES) && game_type != REPLAY &&
           piecesCount[player] < MAX_PLACED_PIECES;
}

bool GameManager::CanDeselect(const Piece* selectedPiece) const {
    if (game_state != PLACE_KINGS || selectedPiece == nullptr) return true;
    return !(selectedPiece->type == KING && selectedPiece->owner == player &&
             live.KingSquare(player).x < 0);
}

int GameManager::GetHumanPlayer() const {
    return game_type == VERSUS_AI && HasComputer(0) ? 1 : 0;
}

// A game may be paused (and later resumed from its save slot) once it could be saved as a replay.
bool GameManager::CanPause() const {
    return (game_type == VERSUS_PLAYER || game_type == VERSUS_AI || game_type == AI_BATTLE) &&
           CanSaveReplay() && game_state != ENDED;
}

void GameManager::ShowMenu(bool show) {
    if (game_type == PUZZLE && puzzle != nullptr) {
        if (!show && puzzle->IsEnded()) return;
        puzzle->ShowMenu(show);
        return;
    }
    Notify(&GameObserver::OnMenu, show);
}

bool GameManager::CanMovePiece(const Piece* piece) const {
    if (ANIM_movePiece != 0) return false;
    if (game_type == BUILDMODE) return true;
    if (game_state != FREE_MOVES) return false;
    if (game_type == TUTORIAL && puzzle != nullptr && !puzzle->AllowsMove()) return false;
    const int c = live.KingAttacks(player);
    const bool movable =
        std::find(movablePieces.begin(), movablePieces.end(), piece) != movablePieces.end();
    if (c > 1) return movable && piece->type == KING;
    if (c == 1) return movable;
    return true;
}

bool GameManager::IsLegalNow(Piece* piece, Vec2i target) {
    if (piece == nullptr || piece->owner != player || game_state == ENDED) return false;
    // A list holding (-1, -1) names the forbidden squares (practice and build mode).
    auto allows = [this, target](const std::vector<Vec2i>& squares) {
        auto has = [&squares](Vec2i s) {
            return std::find(squares.begin(), squares.end(), s) != squares.end();
        };
        return has(Vec2i{-1, -1}) ? live.ValidatePiece(target) && !has(target) : has(target);
    };
    const PieceContainer container = ContainerOf(piece);
    if (container == PieceContainer::BOARD) {
        // A movable piece of the side to move: the top of its tower, with the target among its
        // moves by the live rules (the hand-over's list of movable pieces by the same test).
        if (ANIM_movePiece != 0) return false;
        if (game_type != BUILDMODE) {
            if (game_state != FREE_MOVES) return false;
            if (game_type == TUTORIAL && puzzle != nullptr && !puzzle->AllowsMove()) return false;
            if (live.GetPiece(live.SquareOf(piece)) != piece) return false;
        }
        return allows(CalculateMoves(piece));
    }
    if (container != PieceContainer::UNPLACED) return false;
    // The placement opens with the king, and the king is brought in only then (practice and
    // build mode place freely).
    if (game_type != PRACTICE && game_type != BUILDMODE &&
        (game_state == PLACE_KINGS) != (piece->type == KING))
        return false;
    return CanSpawn(player) && allows(CalculateSpawnPositions(piece));
}

std::vector<Vec2i> GameManager::CalculateMoves(Piece* piece) {
    return live.CalculateMoves(piece);
}

std::vector<Vec2i> GameManager::CalculateMoves(const Piece* piece, Vec3i pos) const {
    return live.CalculateMoves(piece, pos);
}

std::vector<Vec2i> GameManager::CalculateSpawnPositions(Piece* piece) {
    // The live rules answer for the side to move. The next side's drops, shown while the other
    // side's move is animated (for a kept move), are read from a board copy of the table as it
    // stands, which is recomputed for both sides; the kept drop is checked again when it is due.
    if (piece != nullptr && piece->owner != player && CanQueueMove(piece)) {
        BoardView copy(tiles, formatType, &patterns);
        copy.UpdateBoard(table, {live.KingSquare(0), live.KingSquare(1)}, piecesCount,
                         unassignedPieces, playerTurns);
        return copy.CalculateSpawnPositions(piece, false);
    }
    return live.CalculateSpawnPositions(piece);
}

bool GameManager::CanSpawn(int currentPlayer) const {
    return live.CanSpawn(currentPlayer, puzzle == nullptr || puzzle->AllowsMove());
}

void GameManager::CalculateAttacksMatrix(int currentPlayer) {
    if (game_state == PLACE_KINGS) return;
    const bool check = live.CalculateAttacksMatrix(currentPlayer);
    Notify(&GameObserver::OnCheck, check);
    Notify(&GameObserver::OnInfo, std::string());
}

}  // namespace stackmate
