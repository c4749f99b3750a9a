/*
 * Holds the game controller's core: it owns the pieces, sorts them into containers, takes over the
 * settings and preferences, and answers what may be moved or dropped now. Pieces start in the
 * unplaced container and are shifted between lists, one of which the live board reads through a
 * pointer. Start sets a game up once and in order: preferences, then the settings, then the
 * patterns for the chosen format, then the callbacks and the mode's own opening. The legality
 * queries combine this state with the squares the live board calculates, and observers are told of
 * changes.
 */
#include "game/game_manager.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/fps_manager.h"
#include "platform/log.h"
#include "settings/game_settings.h"
#include "settings/player_names.h"

namespace stackmate {

GameManager* GameManager::instance = nullptr;

GameManager::GameManager() {
    if (instance != nullptr) {
        inert_ = true;  // the first controller wins; this one does nothing
        return;
    }
    instance = this;
    state_.live.SetPatterns(&patterns);
    // The board points at this controller's own list, so containers are edited in place and the
    // board sees each change without being told.
    state_.live.pieces = &state_.pieces;
}

GameManager::GameManager(Standalone) {
    state_.live.SetPatterns(&patterns);
    state_.live.pieces = &state_.pieces;
}

GameManager::~GameManager() {
    // An inert controller never gets past the first line of Start and never became the instance,
    // so it has nothing to take back.
    if (inert_) return;
    if (platform::Engine::HasCurrent()) {
        auto& engine = platform::Engine::Get();
        // The callbacks registered in Start capture this object, so they must be gone before it
        // is; all of them are keyed by its address.
        engine.timers.CancelAll(this);
        engine.frames.RemoveAll(this);
        engine.application.RemoveAll(this);
    }
    UseAnimationRequest(false);
    // A standalone controller does not claim the instance, so it must not clear another
    // controller's claim.
    if (instance == this) instance = nullptr;
}

const GameChoices* GameManager::Settings() const {
    // Settings given to this controller win over the global ones. The result can be null, which
    // callers check.
    return settings_ != nullptr ? settings_ : GameSettings::instance;
}

GameChoices* GameManager::Settings() {
    return settings_ != nullptr ? settings_ : GameSettings::instance;
}

void GameManager::AddObserver(GameObserver& observer) {
    // A second registration is ignored, so an observer hears each event once.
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
    // The id is the number of pieces owned before this one, so the first piece gets 0; it has to
    // be read before the piece is added to the list.
    piece->id = static_cast<int>(ownedPieces_.size());
    // Taken before the move below, which leaves the unique_ptr empty.
    Piece* raw = piece.get();
    ownedPieces_.push_back(std::move(piece));
    state_.unplacedPieces.push_back(raw);
    return raw;
}

void GameManager::CreatePieceSets(const PieceSet& set) {
    // Kept so that GivenRules can report the set later.
    givenSet_ = set;
    // Ids follow this order, side 0 first and then by type. On a new controller with a set of 20
    // pieces, side 0 gets ids 0 to 19 and side 1 gets 20 to 39.
    for (int owner = 0; owner < 2; ++owner)
        for (int type = 0; type < static_cast<int>(set.size()); ++type)
            for (int n = 0; n < set[type]; ++n)
                CreatePiece(static_cast<PIECE_TYPE>(type), owner);
}

const std::vector<Piece*>& GameManager::Pieces(PieceContainer container) const {
    // Gives the NONE case something lasting to refer to, since the method returns a reference.
    static const std::vector<Piece*> none;
    switch (container) {
        case PieceContainer::BOARD:
            return state_.pieces;
        case PieceContainer::UNPLACED:
            return state_.unplacedPieces;
        case PieceContainer::CAPTURED:
            return state_.capturedPieces;
        case PieceContainer::PROMOTED:
            return state_.promotedPieces;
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
    if (has(state_.pieces)) return PieceContainer::BOARD;
    if (has(state_.unplacedPieces)) return PieceContainer::UNPLACED;
    if (has(state_.capturedPieces)) return PieceContainer::CAPTURED;
    if (has(state_.promotedPieces)) return PieceContainer::PROMOTED;
    return PieceContainer::NONE;
}

void GameManager::MoveToContainer(Piece* piece, PieceContainer container) {
    if (piece == nullptr) return;
    // Taking the piece out of all four lists first keeps it in at most one container. A piece
    // moved to the container it is already in goes to the end of that list, and NONE leaves it in
    // no list though still owned.
    for (auto* list :
         {&state_.pieces, &state_.unplacedPieces, &state_.capturedPieces, &state_.promotedPieces})
        list->erase(std::remove(list->begin(), list->end(), piece), list->end());
    switch (container) {
        case PieceContainer::BOARD:
            state_.pieces.push_back(piece);
            break;
        case PieceContainer::UNPLACED:
            state_.unplacedPieces.push_back(piece);
            break;
        case PieceContainer::CAPTURED:
            state_.capturedPieces.push_back(piece);
            break;
        case PieceContainer::PROMOTED:
            state_.promotedPieces.push_back(piece);
            break;
        case PieceContainer::NONE:
            break;
    }
}

float GameManager::PieceRotation(const Piece* piece) const {
    // A piece with no entry has not been turned and counts as resting.
    auto it = rotations_.find(piece);
    return it == rotations_.end() ? 0.0f : it->second;
}

void GameManager::SetPieceRotation(const Piece* piece, float degrees) {
    rotations_[piece] = degrees;
}

// ----- scene start and setup -----

void GameManager::Start() {
    // Only the first call does anything; a later one must not reset a running game or register the
    // callbacks twice.
    if (inert_ || started_) return;
    started_ = true;
    UsePatterns();
    state_.live.Clear();
    for (auto& f : state_.startingFormation)
        f.clear();
    ResetReserves();
    // Reset before GameSetup, which may replace it with the chosen camera type in a two-player
    // game.
    view_type = NORMAL;
    // Must run before GameSetup, which reads showBestMove to set the tutor and overrides canUndo
    // for online play.
    GamePreferences();
    GameSetup();
    GameCustomisations();
    // The battle's play, step and undo controls belong to the AI battle only.
    if (aiBattle != nullptr) aiBattle->SetActive(Mode() == AI_BATTLE);
    TurnFarSideControls();
    if (Mode() != PUZZLE && state_.live.game_type != TUTORIAL)
        puzzle = nullptr;
    else if (Mode() == TUTORIAL && puzzle != nullptr)
        puzzle->Remove(true);
    if (Mode() != REPLAY) replay = nullptr;
    if (Mode() != BUILDMODE && buildmode != nullptr) buildmode->active = false;
    // The format is known only after GameSetup. The call changes pieceType alone, so UsePatterns
    // has to run again to bring the revised moves to the table the board reads.
    if (Format() == REVISED_FORMAT) REVISED_AdjustPieceMoves();
    UsePatterns();

    if (platform::Engine::HasCurrent()) {
        platform::Engine& engine = platform::Engine::Get();
        engine.frames.OnFixedUpdate(this, [this](float dt) { FixedStep(dt); });
        engine.application.OnPause(this, [this](bool paused) { OnApplicationPause(paused); });
    }

    const std::string name1 = OwnPlayerName();
    if (Mode() == VERSUS_PLAYER) {
        Notify(&GameObserver::OnPlayerName, 0, name1);
        Notify(&GameObserver::OnPlayerName, 1, DefaultPlayerName(1));
    } else if (Mode() == PRACTICE) {
        Notify(&GameObserver::OnPlayerName, 0, name1);
        Notify(&GameObserver::OnPlayerName, 1, std::string());
    }
    // An online game is opened by the multiplayer object and skips the OnGameStarted call at the
    // end.
    if (Mode() == ONLINE) {
        if (multiplayer != nullptr) multiplayer->StartGame(false);
        return;
    }
    if (Mode() == VERSUS_AI) {
        // With the computer on side 0 the person plays side 1, so the view is changed to that
        // side.
        if (HasComputer(0)) {
            CPU[0]->SetPlayer(0);
            ChangeView(1, SWITCH_CAMERA);
        }
        if (HasComputer(1)) CPU[1]->SetPlayer(1);
    }
    if (Mode() == AI_BATTLE)
        for (int side = 0; side < 2; ++side)
            Notify(&GameObserver::OnPlayerName, side, LevelName(CPU_difficulty[side]));
    OnGameStarted(false);
}

std::string GameManager::OwnPlayerName() const {
    const bool stored =
        platform::Engine::HasCurrent() && platform::Engine::Get().preferences != nullptr;
    // With no preference store the stored name is empty, and ShownPlayerName decides what to show
    // for it.
    return ShownPlayerName(
        stored ? platform::Engine::Get().preferences->GetString("namePlayer1") : std::string(), 0);
}

void GameManager::TurnFarSideControls() {
    // In the views that turn pieces for the far player, its reserve menu and the info line
    // face that player.
    if (view_type != SWITCH_PIECE && view_type != MIRROR) return;
    if (scene_) scene_->TurnFarSideControls();
}

void GameManager::GameSetup() {
    const GameChoices* settings = Settings();
    if (settings == nullptr) return;
    state_.live.formatType = settings->gameType;
    state_.live.table.tiles = settings->tiles;
    // The small board's size overrides the chosen one, and must do so before the board view is
    // created and the computer player is told the size.
    if (Format() == SMALL_BOARD_FORMAT) state_.live.table.tiles = SMALL_BOARD_TILES;
    CreateBoardView();
    state_.live.game_type = static_cast<GAME_TYPE>(settings->gamemode);

    ComputerPlayer* cpu = FindComputerPlayer();
    if (cpu != nullptr) cpu->SetTiles(Tiles());
    tutor = showBestMove ? cpu : nullptr;
    // Best moves come from the computer player, so the option is switched off when there is none.
    if (cpu == nullptr) showBestMove = false;
    // A replay stops here and keeps the computer seats, view type and clock setting it already
    // has.
    if (Mode() == REPLAY) return;

    SetCamera();
    // Both seats are emptied first, so modes other than the two below play without a computer.
    CPU = {nullptr, nullptr};
    if (Mode() == VERSUS_AI && cpu != nullptr) {
        // The computer takes the side the person did not choose: player 0 gives side 1, and player
        // 1 gives (1 + 1) % 2 = 0.
        const int side = (settings->player + 1) % 2;
        CPU[side] = cpu;
        CPU_difficulty[side] = settings->difficulty;
    } else if (Mode() == AI_BATTLE && cpu != nullptr) {
        // One computer player object serves both sides; only the difficulty is kept for each side.
        CPU = {cpu, cpu};
        CPU_difficulty = {settings->difficulty, settings->difficulty_2};
    } else if (Mode() == VERSUS_PLAYER) {
        view_type = static_cast<VIEW_TYPE>(settings->cameraType);
    } else if (Mode() == ONLINE) {
        canUndo = false;
    }
    useTimers = settings->gameTimer != 0;
    Notify(&GameObserver::OnClocksUsed, useTimers);
}

void GameManager::GamePreferences() {
    const platform::PreferenceStore* prefs =
        platform::Engine::HasCurrent() ? platform::Engine::Get().preferences.get() : nullptr;
    // Without a preference store every switch read through this reads as off.
    auto on = [prefs](const char* key) { return prefs != nullptr && prefs->GetInt(key) != 0; };
    const GameChoices* settings = Settings();
    // The mode is taken from the settings because the live game type is not set until GameSetup,
    // which runs later.
    const GAME_TYPE mode =
        settings != nullptr ? static_cast<GAME_TYPE>(settings->gamemode) : Mode();
    showAttacked = on("ShowDanger");
    showLastMove = on("ShowLastMove");
    showBestMove = on("Tutor");
    showGrid = on("Coordinates");
    if (!showGrid)
        for (platform::Node* labels : grid)
            if (labels != nullptr) labels->active = false;
    if (mode == BUILDMODE || mode == PRACTICE) showLastMove = false;
    canUndo = true;
    // Online play is left out here because GameSetup turns undo off for it.
    if (!on("Undo") && mode != ONLINE) {
        canUndo = false;
        Notify(&GameObserver::OnUndoDisabled);
    }
    if (!on("Tips")) Notify(&GameObserver::OnTipsDisabled);
    Notify(&GameObserver::OnMovesShown, on("ShowMoves"));
    Notify(&GameObserver::OnActivePlayerMarked, on("ActivePlayer"));
    // Unlike the switches above, this one needs a value above zero, so a negative number means no
    // animation.
    useAnim = mode != ONLINE && prefs != nullptr && prefs->GetInt("AnimateMove") > 0;
    rememberLastSpawn = mode != TUTORIAL && mode != BUILDMODE && on("RememberSpawn");
    UseAnimationRequest(useAnim);
}

void GameManager::UseAnimationRequest(bool on) {
    // The old request is withdrawn before a new one is made, so repeated calls leave at most one
    // registered. The pointer is kept because the removal needs the same request.
    if (FPSrequest && FPSManager::instance != nullptr)
        FPSManager::instance->RemoveRequest(FPSrequest);
    FPSrequest.reset();
    if (!on) return;
    FPSrequest = std::make_shared<FPSController>("anim", this);
    if (FPSManager::instance != nullptr) FPSManager::instance->AddFpsRequest(FPSrequest);
}

void GameManager::SetPatternTables(const PatternTable& standard, const PatternTable& revised) {
    // This is the working table, which the revised format overwrites. The standard table is stored
    // separately so it can be put back, and the board sees neither until UsePatterns runs.
    pieceType = standard;
    REVISED_pieceType = revised;
    STANDARD_pieceType = standard;
}

void GameManager::SetComputerPlayer(int side, ComputerPlayer* cpu, int difficulty) {
    if (side != 0 && side != 1) return;
    CPU[side] = cpu;
    CPU_difficulty[side] = difficulty;
}

void GameManager::RemoveTutor() {
    tutor = nullptr;
    showBestMove = false;
}

AuthoredRules GameManager::GivenRules() const {
    // If no tables were ever given, the working table stands in for the standard one.
    return {STANDARD_pieceType.value_or(pieceType), REVISED_pieceType, givenSet_};
}

void GameManager::UsePatterns() {
    // Assigned into the existing object, because the live board was given its address in the
    // constructor.
    patterns.Assign(pieceType);
}

void GameManager::REVISED_AdjustPieceMoves() {
    pieceType = REVISED_pieceType;
}

void GameManager::UseFormatPatterns() {
    // Works in both directions, so a change from the revised format back to another restores the
    // standard moves. If no standard table was stored, the working table stays as it is.
    if (Format() == REVISED_FORMAT)
        REVISED_AdjustPieceMoves();
    else if (STANDARD_pieceType)
        pieceType = *STANDARD_pieceType;
    UsePatterns();
}

// ----- queries -----

bool GameManager::CanMakeMove(int currentPlayer) const {
    if (Mode() == BUILDMODE) return true;
    if (currentPlayer != Player()) return false;
    // Must come before the computer check, which would refuse both sides of a battle. With
    // automatic play off and no piece moving, the side to move may be played.
    if (Mode() == AI_BATTLE && aiBattle != nullptr && !BattleAutoPlay() && !state_.isPieceMoving)
        return true;
    if (HasComputer(currentPlayer)) return false;
    // Without a puzzle object nothing marks the turn as the computer's, so the move is allowed.
    if (Mode() == PUZZLE) return puzzle == nullptr || !puzzle->IsCpuTurn();
    if (Mode() == ONLINE) return currentPlayer == MULTIPLAYER_id;
    return true;
}

bool GameManager::CanSelect() const {
    return (State() == PLACE_PIECES || State() == FREE_MOVES) && state_.live.game_type != REPLAY &&
           state_.live.table.piecesCount[Player()] < MAX_PLACED_PIECES;
}

bool GameManager::CanDeselect(const Piece* selectedPiece) const {
    // While the kings are being placed, the side to move cannot put its king back until it has a
    // square; a negative x means it is not on the board yet.
    if (State() != PLACE_KINGS || selectedPiece == nullptr) return true;
    return !(selectedPiece->type == KING && selectedPiece->owner == Player() &&
             state_.live.KingSquare(Player()).x < 0);
}

int GameManager::GetHumanPlayer() const {
    // Side 1 is returned only against a computer on side 0; every other mode gives 0.
    return Mode() == VERSUS_AI && HasComputer(0) ? 1 : 0;
}

// A game may be paused (and later resumed from its save slot) once it could be saved as a replay.
bool GameManager::CanPause() const {
    return (Mode() == VERSUS_PLAYER || Mode() == VERSUS_AI || Mode() == AI_BATTLE) &&
           CanSaveReplay() && state_.live.game_state != ENDED;
}

void GameManager::ShowMenu(bool show) {
    if (Mode() == PUZZLE && puzzle != nullptr) {
        // Once the puzzle has ended, its menu can no longer be hidden.
        if (!show && puzzle->IsEnded()) return;
        puzzle->ShowMenu(show);
        return;
    }
    Notify(&GameObserver::OnMenu, show);
}

bool GameManager::CanMovePiece(const Piece* piece) const {
    if (ANIM_movePiece != 0) return false;
    if (Mode() == BUILDMODE) return true;
    if (State() != FREE_MOVES) return false;
    if (Mode() == TUTORIAL && puzzle != nullptr && !puzzle->AllowsMove()) return false;
    // The number of attacks on the king decides what may move. With two or more, only the king
    // may, and only if it is listed as movable; with one, any listed piece may, for instance one
    // that can block or capture; with none, the list is not consulted.
    const int c = state_.live.KingAttacks(Player());
    const bool movable = std::find(state_.movablePieces.begin(), state_.movablePieces.end(),
                                   piece) != state_.movablePieces.end();
    if (c > 1) return movable && piece->type == KING;
    if (c == 1) return movable;
    return true;
}

bool GameManager::IsLegalNow(Piece* piece, Vec2i target) {
    // The owner must be the side to move even in build mode, where CanMakeMove lets both sides
    // act.
    if (piece == nullptr || piece->owner != Player() || State() == ENDED) return false;
    // A list holding (-1, -1) names the forbidden squares (practice and build mode).
    auto allows = [this, target](const std::vector<Vec2i>& squares) {
        auto has = [&squares](Vec2i s) {
            return std::find(squares.begin(), squares.end(), s) != squares.end();
        };
        // For example, a list of (-1, -1) and (3, 4) allows every valid square except (3, 4),
        // while a list of just (3, 4) allows that square alone.
        return has(Vec2i{-1, -1}) ? state_.live.ValidatePiece(target) && !has(target) : has(target);
    };
    const PieceContainer container = ContainerOf(piece);
    if (container == PieceContainer::BOARD) {
        // A movable piece of the side to move: the top of its tower, with the target among its
        // moves by the live rules (the hand-over's list of movable pieces by the same test).
        if (ANIM_movePiece != 0) return false;
        if (Mode() != BUILDMODE) {
            if (State() != FREE_MOVES) return false;
            if (Mode() == TUTORIAL && puzzle != nullptr && !puzzle->AllowsMove()) return false;
            // Compares the piece with the top of its own square, so a piece covered by another
            // cannot move.
            if (state_.live.GetPiece(state_.live.SquareOf(piece)) != piece) return false;
        }
        return allows(CalculateMoves(piece));
    }
    // Captured and promoted pieces, and pieces in no container, have no legal target.
    if (container != PieceContainer::UNPLACED) return false;
    // The placement opens with the king, and the king is brought in only then (practice and
    // build mode place freely).
    if (Mode() != PRACTICE && Mode() != BUILDMODE &&
        (State() == PLACE_KINGS) != (piece->type == KING))
        return false;
    return CanSpawn(Player()) && allows(CalculateSpawnPositions(piece));
}

std::vector<Vec2i> GameManager::CalculateMoves(Piece* piece) {
    return state_.live.CalculateMoves(piece);
}

std::vector<Vec2i> GameManager::CalculateMoves(const Piece* piece, Vec3i pos) const {
    return state_.live.CalculateMoves(piece, pos);
}

std::vector<Vec2i> GameManager::CalculateSpawnPositions(Piece* piece) {
    // The live rules answer for the side to move. The next side's drops, shown while the other
    // side's move is animated (for a kept move), are read from a board copy of the table as it
    // stands, which is recomputed for both sides; the kept drop is checked again when it is due.
    if (piece != nullptr && piece->owner != Player() && CanQueueMove(piece)) {
        BoardView copy(Tiles(), Format(), &patterns);
        copy.UpdateBoard(state_.live.table.table,
                         {state_.live.KingSquare(0), state_.live.KingSquare(1)}, PiecesCount(),
                         state_.unassignedPieces, state_.playerTurns);
        return copy.CalculateSpawnPositions(piece, false);
    }
    return state_.live.CalculateSpawnPositions(piece);
}

bool GameManager::CanSpawn(int currentPlayer) const {
    // With no puzzle object the puzzle condition counts as met, and the board's own rules decide.
    return state_.live.CanSpawn(currentPlayer, puzzle == nullptr || puzzle->AllowsMove());
}

void GameManager::CalculateAttacksMatrix(int currentPlayer) {
    // While the kings are being placed, no attacks are calculated and observers hear nothing about
    // check.
    if (State() == PLACE_KINGS) return;
    const bool check = state_.live.CalculateAttacksMatrix(currentPlayer);
    Notify(&GameObserver::OnCheck, check);
    Notify(&GameObserver::OnInfo, std::string());
}

}  // namespace stackmate
