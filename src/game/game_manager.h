#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/computer_player.h"
#include "game/game_controller.h"
#include "game/game_observer.h"
#include "game/game_state.h"
#include "game/message_dialog.h"
#include "game/mode_hooks.h"
#include "game/replay_file.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/time.h"
#include "rules/board_view.h"
#include "rules/live/live_position.h"
#include "rules/piece.h"
#include "rules/piece_set.h"
#include "rules/piece_type.h"
#include "rules/player_turns.h"
#include "rules/unassigned_pieces.h"
#include "rules/vec.h"
#include "settings/game_modes.h"

namespace stackmate {

class Table;
class MENU_PieceSpawner;
class UserInterface;
class Views;
class AIBattle;
class GameSettings;
class Puzzle;
class FPSController;
struct LiveLegalPosition;

// The four places a piece can be; every piece is in exactly one of them.
enum class PieceContainer { BOARD, UNPLACED, CAPTURED, PROMOTED, NONE };

// The controller of one game: owns the pieces and the live position, sets the game up from
// the settings of the next game, applies every move (whoever makes it) through MovePiece,
// hands the turn over, detects the end of the game, undoes and restarts.
class GameManager : public platform::Node::Attachment, public GameController {
  public:
    GameManager();
    // A controller of its own that never becomes `instance` (the server's referee keeps one
    // per room, with no scene).
    struct Standalone {};
    explicit GameManager(Standalone);
    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The one controller of the loaded game scene; a later duplicate stays inert.
    static GameManager* instance;
    bool IsInert() const { return inert_; }

  private:
    // The game's state; the rules run over its live position.
    GameState state_;

  public:
    // ----- the game's options and the scene's parts -----
    VIEW_TYPE view_type = NORMAL;
    PatternTable pieceType{};
    PatternTable REVISED_pieceType{};
    // The standard table as loaded, to return to after a revised puzzle or replay (empty
    // when the scene was not built from the authored data).
    std::optional<PatternTable> STANDARD_pieceType;
    // Puts `pieceType` in force for the live table and the board copies (after it changed).
    void UsePatterns();
    std::array<ComputerPlayer*, 2> CPU{};
    std::array<MENU_PieceSpawner*, 2> MENU_Spawner{};
    Table* tableManager = nullptr;
    platform::Node* MENU_GameEnded = nullptr;
    platform::Vec3 originalPieceRotation{0, 0, -90};
    bool showAttacked = false;
    bool showLastMove = false;
    bool useTimers = false;
    bool showBestMove = false;
    ComputerPlayer* tutor = nullptr;
    bool tutorReady = false;
    ReplayPlayback* replay = nullptr;
    bool showGrid = false;
    std::array<platform::Node*, 2> grid{};  // coordinate labels, one set per side
    PuzzleScript* puzzle = nullptr;
    bool canUndo = true;
    int MULTIPLAYER_id = -1;
    // Seconds between a local online move and its send (the bots shorten it).
    double MULTIPLAYER_sendDelay = 3.0;
    // The timer that sends the local side's newest turn after the send delay.
    static constexpr const char* ONLINE_SEND_TIMER = "MULTIPLAYER_MakeMove";
    platform::FrameCallbacks::RoutineId ANIM_movePiece = 0;
    // The one move entered while a move is animated (piece null when none); a drop names a
    // piece of its kind that is still in the reserve.
    struct QueuedMove {
        Piece* piece = nullptr;
        Vec2i square{-1, -1};
        bool drop = false;
    } queuedMove;
    bool useAnim = false;
    bool rememberLastSpawn = true;
    bool onlineTimers = false;
    platform::Node* buildmode = nullptr;
    std::unique_ptr<BoardView> board;
    // The table in force, compiled; given to the live table and to every board copy.
    RulePatterns patterns;
    std::array<int, 2> CPU_difficulty{};
    AIBattle* aiBattle = nullptr;
    // The frame-rate request "anim", registered with the governor while move animations are
    // on: held high while a move travels, so the rate stays up a second after it lands.
    std::shared_ptr<FPSController> FPSrequest;

    // The scene's display parts: kept for what the controller asks of them, and registered as
    // observers that hear of every change.
    void ConnectScene(Table* table, const std::array<MENU_PieceSpawner*, 2>& menus,
                      UserInterface* hud, Views* sceneViews);
    // An observer hears of every change until it is removed (it is removed before it goes,
    // unless it lives as long as the controller, as the scene's parts do).
    void AddObserver(GameObserver& observer);
    void RemoveObserver(GameObserver& observer);

    // Scene objects that are not part of the game's own state.
    UserInterface* ui = nullptr;
    Views* views = nullptr;
    OnlineMatch* multiplayer = nullptr;
    MessageDialog* messageDialog = nullptr;
    // The scene's computer player (side, tutor or both sides of an AI battle).
    ComputerPlayer* sceneComputerPlayer = nullptr;
    // Scene hooks: a promoted pawn was made (its picture must be created); the HUD leaves for
    // the main menu.
    std::function<void(Piece*)> onPieceCreated;
    std::function<void()> leaveToMainMenu;
    // Hears of every move the controller is asked to apply, before it is checked or applied
    // (the command-line tool checks each scripted entry against the rules there).
    std::function<void(Piece*, Vec2i)> beforeMove;

    // ----- the game's state, read-only -----
    const GameState& Game() const { return state_; }
    const std::vector<PlayerTurns>& Turns() const { return state_.turns; }
    const std::vector<Piece*>& Pieces(PieceContainer container) const;
    const UnassignedPieces& Reserve(int side) const { return state_.reserves[side]; }
    const std::vector<PlayerTurns>& StartingFormation(int side) const {
        return state_.startingFormation[side];
    }
    float Clock(int side) const { return state_.clocks[side]; }
    const std::vector<Piece*>& MovablePieces() const { return state_.movable; }
    std::optional<GAME_ENDED> EndReason() const { return state_.endReason; }
    std::optional<DrawCause> EndDrawCause() const { return state_.drawCause; }
    bool HadEnded() const { return state_.hadEnded; }
    const LivePosition& Live() const { return state_.live; }
    int Format() const { return state_.live.formatType; }
    const std::array<int, 2>& PiecesCount() const { return state_.live.table.piecesCount; }

    // ----- pieces -----
    // Makes a piece of the game in the unplaced container (the scene's piece set).
    Piece* CreatePiece(PIECE_TYPE type, int owner);
    // Makes both sides' sets.
    void CreatePieceSets(const PieceSet& set);
    PieceContainer ContainerOf(const Piece* piece) const;
    // Moves a piece into a container, out of whichever held it.
    void MoveToContainer(Piece* piece, PieceContainer container);
    // A piece's rotation about the view axis in degrees (0 resting, 180 turned).
    float PieceRotation(const Piece* piece) const override;
    void SetPieceRotation(const Piece* piece, float degrees) override;
    size_t PieceCount() const { return ownedPieces_.size(); }

    // ----- scene start and setup -----
    // A two-person game of the position's format set up from a bare position (pieces in
    // their cells, reserves made, the side to move given the hand-over's recomputation).
    void SetUpPosition(const LiveLegalPosition& position);
    // The mode and the format (with its board size) of a controller set up without settings.
    void UseFormat(GAME_TYPE mode, int format);
    // The game stops with no result (a referee's room closes).
    void EndWithoutResult() { game_state = ENDED; }
    void Start();
    void GameSetup();
    void GamePreferences();
    void REVISED_AdjustPieceMoves();
    // The move patterns of `formatType`, for a puzzle or replay that brings its own format.
    void UseFormatPatterns();

    // ----- reserves and containers -----
    void AssignUnplacedPieces();
    void AssignPiecesMatrix();
    Piece* SelectPiece(int currentPlayer, int element) override;
    void CancelSpawn(Piece* piece) override;
    void HideSpawnablePieces();
    std::vector<Piece*> GetSpawnablePieces(int currentPlayer) const;
    Piece* GetSpawnablePieceByType(int currentPlayer, int type);
    // A reserve piece of the kind for a scripted or replayed drop: the one the board holds
    // selected for placement, else one taken out of the reserve.
    Piece* ReservePiece(int side, int type);
    int GetPlayerPieces(int currentPlayer) const;
    void UpdateSpawnMenu(int side);

    // ----- turn cycle -----
    void OnGameStarted(bool dontGenerate);
    void OnRoundEnded(bool redo);
    void CPU_OnRoundEnded(ComputerPlayer* cpu);
    // The hint button: in a scripted puzzle the script plays the person's next entry; in the
    // tutorial the tip of the moment is shown again; otherwise, on the person's turn, the tutor
    // is given the position (once per turn) and shows its suggestion in the info line (nothing
    // during automatic replay, without a tutor, on a computer player's turn, in practice, build
    // mode or the placement of pieces).
    void TutorTips();
    void PRACTICE_OnRoundEnded();
    void REPLAY_OnRoundEnded();
    void AIBATTLE_MakeMove() override;

    // ----- queries -----
    bool CanMakeMove(int currentPlayer) const override;
    bool CanSelect() const override;
    bool CanDeselect(const Piece* selectedPiece) const override;
    bool IsStateKings() const { return game_state == PLACE_KINGS; }
    bool IsReplay() const { return game_type == REPLAY; }
    bool IsAutoPlay() const override;
    int GetTotalMoves() const { return static_cast<int>(playerTurns.size()); }
    std::vector<Piece*> GetMoves() const override { return movablePieces; }
    int GetHumanPlayer() const;
    bool CanPause() const override;
    void ShowMenu(bool show) override;
    bool CanMovePiece(const Piece* piece) const;
    // The move (a board piece) or the drop (a reserve piece) is legal for the side to move now.
    bool IsLegalNow(Piece* piece, Vec2i target);

    // ----- applying a move -----
    bool MovePiece(Piece* piece, Vec2i newPos, bool skipAnim) override;
    bool QueueMove(Piece* piece, Vec2i newPos) override;
    bool CanQueueMove(const Piece* piece) const override;
    Piece* PeekReservePiece(int side, int type) const override;
    // The kept move, if still legal, once the animation has handed the turn over.
    void ApplyQueuedMove();
    // A replay's turn: the mover's clock is set to the stored time and the move applied (at
    // once with skipAnim); false while a move is still animated or when the move is refused.
    bool REPLAY_MovePiece(Piece* piece, Vec2i newPos, int time, bool skipAnim = false);
    Piece* GetPromotedPiece(int owner);
    void AnimateMove();
    // The fixed physics step: back key, online move clock and game clocks.
    void FixedStep(float dt);

    // ----- game end -----
    bool CheckRepetition() const;
    std::vector<PlayerTurns> GetLastMoves() const;
    bool CheckStallmate() const;
    // `cause`: what drew the game, when the rules drew it.
    void OnGameEnded(GAME_ENDED game_ended, std::optional<DrawCause> cause = std::nullopt);
    void MENU_OnGameEnded(GAME_ENDED game_ended);
    std::string GetWinner() const;
    bool IsGameEnded() const { return game_state == ENDED; }

    // ----- undo and restart -----
    void UndoButton() override;
    void Undo();
    void UndoMove(const PlayerTurns& turn);
    void UndoCapture(const PlayerTurns& turn);
    void UndoSpawn(const PlayerTurns& turn);
    void Restart(bool keepFormations) override;
    // Takes every piece off the table back into its reserve (counts zeroed, reserves reset).
    void ClearTable();
    // The same, and the turns and starting formations forgotten: the table is ready for
    // formations to be placed (then OnGameStarted(true)).
    void ClearForFormations();
    // The reserves' selection queues start again from their counts.
    void ResetReserves();
    void OnGameRestarted(bool keepFormations);
    void FlashBack();
    void MainMenu(bool save) override;
    // Cancels every pending timer of the game: computer players, tutor, replay steps and the
    // online send.
    void CancelPendingTimers();

    // ----- the formation file (folder "Formations" of the data folder, name + ".gsf") -----
    bool CanSaveFormation(int formation) const;
    // Writes the side's starting formation (or its placements of a game placed by hand); false
    // for a refused name, a name that exists (the file is left as it is) or nothing to write.
    bool SaveFormation(int currentPlayer, const std::string& name);
    bool FormationExists(int currentPlayer) const;
    // Reads a saved formation for the side; false when it is missing or has no king for the
    // side (nothing of it then stays on the board).
    bool ReadFormation(int currentPlayer, const std::string& file);
    // The same from the text resource "Formations/" + name (such as "Simplified").
    bool MULTIPLAYER_ReadFormation(int currentPlayer, const std::string& name);
    // Puts one formation line's piece on the board for the side; false when the line is
    // skipped (wrong shape, a type the reserve has run out of, a square it cannot stand on).
    bool ParseGSF(std::string_view line, int currentPlayer);

    // ----- replays and save slots (folders "Replays" and "Save", name + ".rpl") -----
    // The game can be written as a replay: a game placed by hand once its placement is
    // complete, else when both starting formations are complete (hold their king).
    bool CanSaveReplay() const;
    // Writes "Replays/" + name + ".rpl"; false for a refused name, a name that exists (the file
    // is left as it is), a game that cannot be saved yet or a failed write.
    bool SaveReplay(const std::string& name);
    // Writes the replay to a data-folder file (atomically); false when it cannot be written
    // (LastWriteError says why).
    bool WriteReplayFile(const std::string& file);
    // Writes a file of the data folder (a replay, a save slot, a formation, a puzzle); false,
    // logged and kept in LastWriteError with the system's reason, when it cannot be written.
    bool WriteDataFile(const std::string& file, std::string_view content);
    // Why the last write of this game failed ("" after a write that succeeded).
    const std::string& LastWriteError() const { return lastWriteError_; }
    ReplayFile BuildReplayFile() const;
    // Reads "Replays/" (or, resumed, "Save/") + file + ".rpl" into the board, the settings and
    // the playback; on a refused file nothing of it stays and `error` says which line is wrong.
    bool ReadReplay(const std::string& file, bool resumed, std::string& error);
    bool ReadReplayPath(const std::filesystem::path& path, std::string& error);
    bool ReadReplayText(std::string_view text, const std::string& source, bool resumed,
                        std::string& error);
    // Writes the save slot of the current mode (not online, not before the placement is
    // complete, not after the end); true when written.
    bool SaveProgress();
    // SaveProgress unless the game has ended or ever ended.
    void AutoSave();
    // The app goes to the background (true) or comes back: with "AutoSave" on, AutoSave; a
    // save that fails is told in the window (TellSaveFailed).
    void OnApplicationPause(bool pauseStatus);
    // Shows why the last save failed. When the window is being closed, the player is asked
    // whether to quit without saving (the quit is held meanwhile; quitting then, or closing
    // the window again, ends the program with a failure status); `leaving` for the main menu,
    // whether to leave without saving (the HUD's answer leaves).
    void TellSaveFailed(bool leaving = false);
    // The player is being asked whether to leave without saving.
    bool AskingToLeaveUnsaved() const;
    void DeleteSaveSlot(int mode);
    // The save slot's name of a mode: "save_" + the mode's number.
    static std::string SaveSlotName(int mode);
    // Moves the save slot `slot` (a name as SaveSlotName gives) aside where no autosave
    // replaces it, when it is there; its new full path, or nothing.
    static std::optional<std::string> SetSaveSlotAside(const std::string& slot);
    void REPLAY_CancelStep();

    // ----- puzzles, the tutorial and build mode -----
    // Reads the puzzle "Puzzles/" + the settings' formation file (a resource, else the player's
    // own "Puzzles/<name>.pzl"), or the tutorial, into the board and the script; on a refused
    // text nothing of it stays and `error` names the line.
    bool ReadPuzzle(bool tutorial, std::string& error);
    // The script's turn in PUZZLE and TUTORIAL (the hand-over reached the script's side).
    void PUZZLE_OnRoundEnded();
    void PUZZLE_MakeCpuMove();
    // The puzzle ended: solved (its bit stored) when the person's side won.
    void PUZZLE_OnGameEnded();
    void PUZZLE_ShowMenu();
    // The next (+1) or previous (-1) numbered puzzle; nothing for a custom one or past the ends.
    void NextPuzzle(int step);
    void TUTORIAL_OnRoundEnded();
    void TUTORIAL_NextTip(int value, int step, bool skip);
    void TUTORIAL_ShowTip(int spriteid, int messageid);
    // Both sides have their king and another piece on the board.
    bool BUILDMODE_CanSaveChallenge() const;
    // Saves the built position as "Puzzles/" + name + ".pzl"; false for a refused or taken name.
    bool BUILDMODE_SaveChallenge(const std::string& name);
    bool WritePuzzleFile(const std::string& file);
    // The built position as a free-game puzzle text.
    std::string PuzzleText() const;
    // The number of numbered puzzles (the lines of the puzzle list).
    static int PuzzleCount();
    // The side to move has a movable piece, or a drop.
    bool SideCanPlay() const;
    bool CanDropAny() const;

    // ----- formation generator -----
    void GenerateFormation(int currentPlayer);
    int GenerateStack(int currentPlayer, Vec3i pos, bool fortressBase);
    bool PlaceGeneratedPiece(Piece* piece, Vec3i pos);

    // ----- the online match (the scene's online client does the talking) -----
    // Starts (or, with `restart`, restarts) the online game with the client's player number
    // and names; the view turns for player 1.
    void MULTIPLAYER_StartGame(bool restart);
    // Sends the newest turn to the opponent (nothing without a turn).
    void MULTIPLAYER_MakeMove();
    // Applies a relay payload of the remote side when the live rules allow it; anything else
    // is dropped (and logged).
    void MULTIPLAYER_GetMove(const std::string& move);
    // The server's result: -1 a draw, 0 or 1 the winner; anything else changes nothing.
    void MULTIPLAYER_OnGameEnded(int winner);
    void MULTIPLAYER_OnDisconnect();
    void MULTIPLAYER_OnRematchRequested();
    // A computer player takes the local seat (the bots): the reserve piece the scene picked up
    // for a person goes back, and the player is asked at once when the seat is to move.
    void MULTIPLAYER_SetComputerPlayer(ComputerPlayer* cpu, int difficulty);

    // ----- views (the scene's Views object does the work) -----
    void ChangeView(int currentPlayer, VIEW_TYPE view);
    void GRID_OnChangeView(int currentPlayer);
    void SetCamera();
    void SetBoard();
    void SetSkins();
    void GameCustomisations();

    // ----- the live rules, over `live` -----
    Piece* GetPiece(Vec2i square) const override { return live.GetPiece(square); }
    Piece* GetPiece(int x, int y) const { return live.GetPiece(x, y); }
    bool IsPiece(Vec2i square) const { return live.IsPiece(square); }
    int GetTowerTier(Vec2i square) const { return live.GetTowerTier(square); }
    std::vector<Piece*> GetStack(Vec2i square) const override { return live.GetStack(square); }
    std::optional<Vec3i> CellOf(const Piece* piece) const override { return live.Find(piece); }
    const PieceTravel* Travel() const override {
        return travel_.piece != nullptr ? &travel_ : nullptr;
    }
    bool SecondSideView() const override;
    bool ContainsPawn(int x, int y, int owner) const { return live.ContainsPawn(x, y, owner); }
    bool ValidatePiece(Vec2i square) const { return live.ValidatePiece(square); }
    bool IsPositionOnSpawn(Vec2i square, int side) const {
        return live.IsPositionOnSpawn(square, side);
    }
    Piece* GetSubpiece(const Piece* piece) const { return live.GetSubpiece(piece); }
    std::vector<Vec2i> CalculateMoves(Piece* piece) override;
    std::vector<Vec2i> CalculateMoves(const Piece* piece, Vec3i pos) const;
    std::vector<Vec2i> GetPieceAttacks(const Piece* piece, Vec3i pos) const {
        return live.GetPieceAttacks(piece, pos);
    }
    void CalculateAttacksMatrix(int currentPlayer);
    bool IsPieceAttacked(int side, Vec2i pos) const { return live.IsPieceAttacked(side, pos); }
    std::vector<Vec2i> GetAttackDirections(int side, Vec2i pos) const {
        return live.GetAttackDirections(side, pos);
    }
    int GetPositionAttacks(int side, Vec2i pos) const { return live.GetPositionAttacks(side, pos); }
    std::vector<Piece*> GetAttackedPieces(int side) const { return live.GetAttackedPieces(side); }
    AttackTrades GetAttackTrades(int side) const { return live.GetAttackTrades(side); }
    std::vector<Vec2i> CalculateSpawnPositions(Piece* piece) override;
    bool CanSpawn(int currentPlayer) const override;
    std::vector<Piece*> GetMovablePieces(int color) const { return live.GetMovablePieces(color); }

    // ----- GameController -----
    GAME_STATE State() const override { return game_state; }
    GAME_TYPE Mode() const override { return game_type; }
    int Player() const override { return player; }
    int Tiles() const override { return tiles; }
    bool IsOnBoard(const Piece* piece) const override {
        return ContainerOf(piece) == PieceContainer::BOARD;
    }
    std::vector<Piece*> BoardPieces() const override { return pieces; }
    std::vector<Piece*> UnplacedPieces() const override { return unplacedPieces; }
    bool IsPieceMoving() const override { return isPieceMoving; }

  private:
    // Tests set up positions outside the turn cycle.
    friend struct GameManagerTestAccess;
    // The controller's own names for the parts of its state.
    LivePosition& live = state_.live;
    GAME_STATE& game_state = live.game_state;
    GAME_TYPE& game_type = live.game_type;
    int& player = live.player;
    // Read-only: the table is written through live.SetCell.
    const Board::Table& table = live.table.table;
    std::array<Piece*, 2>& kings = live.kings;
    std::array<int, 2>& piecesCount = live.table.piecesCount;
    int& tiles = live.table.tiles;
    int& formatType = live.formatType;
    std::array<UnassignedPieces, 2>& unassignedPieces = state_.reserves;
    std::vector<PlayerTurns>& playerTurns = state_.turns;
    std::array<std::vector<PlayerTurns>, 2>& startingFormation = state_.startingFormation;
    std::vector<Piece*>& pieces = state_.board;
    std::vector<Piece*>& capturedPieces = state_.captured;
    std::vector<Piece*>& unplacedPieces = state_.unplaced;
    std::vector<Piece*>& promotedPieces = state_.promoted;
    std::array<float, 2>& timers = state_.clocks;
    float& MULTIPLAYER_timeLeft = state_.onlineMoveClock;
    std::vector<Piece*>& movablePieces = state_.movable;
    bool& isPieceMoving = state_.pieceMoving;
    bool& stateTransition = state_.placementEnded;
    std::optional<GAME_ENDED>& gameEndedReason = state_.endReason;
    bool& hadEnded = state_.hadEnded;

    // Tells every observer of a change.
    template <typename... Params, typename... Args>
    void Notify(void (GameObserver::*event)(Params...), const Args&... args) {
        for (GameObserver* observer : observers_)
            (observer->*event)(args...);
    }
    // Gives a computer player the position of the side to move, as it is given before its
    // move: its attacked pieces, its side, both sides' movable pieces, the opponent's attacked
    // pieces, the attack trades and the kings' squares.
    void GivePosition(ComputerPlayer& cpu, std::vector<Piece*> attacked);
    bool ReadFormationText(int currentPlayer, std::string_view text, const std::string& source);
    bool CanStandInFormation(int type, Vec3i square) const;
    // Puts a reserve piece of a starting formation on its square in the board container and
    // records it in its owner's starting formation.
    void PutFormationPiece(Piece* piece, Vec3i square, bool turned);
    // Takes the side's starting formation off the board, back into its reserve.
    void ReturnFormationPieces(int side);
    // The steps of the game's start.
    void ResetForStart();
    // The fixed formation of the 8 by 8 variant on both sides (or neither).
    void PlaceSmallBoardFormation();
    void NameSides();
    void GenerateBothFormations();
    // The mode's own setup; false when the mode's file or script was refused (the start stops).
    bool PrepareMode(bool dontGenerate, int formationType);
    void SetUpReservesAndClocks();
    void ResumeSavedGame();
    void HandOverFirstTurn();
    // The steps of the hand-over.
    void HandOver();
    // The landing's sound waits for the hand-over, which tells whether the move gave check:
    // a capture's or a plain landing's sound, or the check's in their place.
    void QueueLandingSound();
    void PlayLandingSound();
    int landingSound_ = -1;
    // The side to move has no move: mate when it is in check, else a draw.
    void EndWithoutMoves();
    // Tells the scene the history of turns and who is to move (after every hand-over, undo,
    // restart and end).
    void ReportProgress();
    // Kings' placement, then pieces' placement, then free moves.
    void AdvancePhase();
    // Selects the reserve kind the side placed last, while it has one left.
    void SelectLastSpawnKind();
    void ShowTurn();
    // True when a computer player or the script took the turn.
    bool GiveTurnToPlayerOrScript(bool redo);
    // Ends the game by mate or stalemate, or waits for the side's move.
    void DetectEnd();
    void AwaitMove();
    bool ApplyMove(Piece* piece, Vec2i newPos, bool skipAnim);
    // The steps of a move.
    // The state, the turn order and the target square allow the move (refusals are logged).
    bool IsMoveAllowed(const Piece* piece, Vec2i newPos, bool onBoard) const;
    // In a scripted mode the script hears of the entry; false when it refuses it.
    bool ScriptAcceptsMove(int type, Vec2i from, Vec2i to);
    // Records a drop or a board move (capture, stack, promotion) and returns the landing tier.
    int PlaceDrop(Piece* piece, Vec2i square, int targetTier);
    int PlaceBoardMove(Piece* piece, Vec3i from, Vec2i to, int targetTier, Piece*& landingPiece);
    void AddMoveTime(int owner);
    void ScheduleOnlineSend(int owner);
    // Lands the move at once, animates it, or (rebuilding a saved game) just places it.
    void FinishMove(bool skipAnim);
    void RefuseMove(Piece* piece);
    void FinishMoveAtOnce(bool sound);
    void PlaceLandingPiece();
    // Puts the board container's pieces back in their cells after the table is cleared.
    void KeepBoardPiecesThroughClear();
    void RecomputePosition();
    void ShowAttackedPieces();
    void ShowLastMoveMarkers(const PlayerTurns& turn);
    void HideLastMoveMarkers();
    void ShowClock(int side);
    void ShowPieceCounters();
    void DeselectTable();
    void SelectForPlacement(int side, int element);
    void RestoreClocksAndMarkers();
    // The steps of an undo.
    // Undo with no turn made: the opening hand-over is made again.
    void HandOverWithoutTurns();
    // Only the script's entries can be taken back (the tutorial, a puzzle without free moves).
    bool IsScriptOnlyUndo() const;
    // Stops the online send and steps the replay back; false when nothing may be undone.
    bool PrepareUndo();
    // Takes the newest turn off the history and the table and returns it.
    PlayerTurns TakeBackNewestTurn();
    // A computer's turn is undone with the person's turn before it.
    void TakeBackComputerTurn();
    // Ending and placement phases reopened by the undo of the side's turn.
    void ReopenPhase(int side);
    // Puts a promoted pawn that was on its way to the board back into the pool.
    void AbortLanding();
    void ReleaseFrameRate();
    void UseAnimationRequest(bool on);
    void StopAnimation();
    bool PieceTurnedForDevice() const;
    // A move may be entered for the piece: it is on the board, or still in its reserve.
    bool CanEnterMoveFor(const Piece* piece) const;
    // The AI battle runs by itself (its controls' play state).
    bool BattleAutoPlay() const;
    bool HasComputer(int side) const { return side >= 0 && side < 2 && CPU[side] != nullptr; }
    const GameSettings* Settings() const;
    Puzzle* Script() const;
    void TurnFarSideControls();
    ComputerPlayer* FindComputerPlayer() const { return sceneComputerPlayer; }
    static bool IsScriptedMode(GAME_TYPE type) { return type == PUZZLE || type == TUTORIAL; }

    // The landing piece of the move being animated (the promoted pawn when there is one).
    struct PendingLanding {
        Piece* piece = nullptr;    // the piece that was moved
        Piece* landing = nullptr;  // what ends on the square
        Vec2i square;
        int tier = 0;
    };
    PendingLanding landing_;
    PieceTravel travel_;
    std::vector<GameObserver*> observers_;
    std::vector<std::unique_ptr<Piece>> ownedPieces_;
    std::unordered_map<const Piece*, float> rotations_;
    bool inert_ = false;
    bool started_ = false;
    bool savedToSlot_ = false;    // this game wrote its mode's save slot
    std::string lastWriteError_;  // why the last write failed, "" after one that succeeded
    float animElapsed_ = 0;
    float animDuration_ = 0;
};

}  // namespace stackmate
