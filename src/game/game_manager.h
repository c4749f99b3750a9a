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

#include "ai/ai_host.h"
#include "game/computer_player.h"
#include "game/game_controller.h"
#include "game/game_observer.h"
#include "game/game_scene.h"
#include "game/game_state.h"
#include "game/message_dialog.h"
#include "game/mode_hooks.h"
#include "game/puzzle_trainer.h"
#include "game/replay_file.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/time.h"
#include "rules/authored_data.h"
#include "rules/board_view.h"
#include "rules/live/live_position.h"
#include "rules/piece.h"
#include "rules/piece_set.h"
#include "rules/piece_type.h"
#include "rules/player_turns.h"
#include "rules/refusal.h"
#include "rules/unassigned_pieces.h"
#include "rules/vec.h"
#include "settings/game_modes.h"

namespace stackmate {

struct GameChoices;
class Puzzle;
struct PositionFile;
struct PuzzleFile;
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

    // The timer that sends the local side's newest turn after the send delay.
    static constexpr const char* ONLINE_SEND_TIMER = "MULTIPLAYER_MakeMove";
    // The one move entered while a move is animated (piece null when none); a drop names a
    // piece of its kind that is still in the reserve.
    struct QueuedMove {
        Piece* piece = nullptr;
        Vec2i square{-1, -1};
        bool drop = false;
    };

    // ----- what the game is given before it starts (the scene builder, the referee) -----
    // The authored move patterns: the standard table (in force, and restored after a revised
    // puzzle or replay) and the revised one.
    void SetPatternTables(const PatternTable& standard, const PatternTable& revised);
    // Puts `pieceType` in force for the live table and the board copies (after it changed).
    void UsePatterns();
    // The scene the game plays in, asked what only the scene knows (its parts that hear of
    // every change are added as observers).
    void ConnectScene(std::unique_ptr<GameScene> scene) { scene_ = std::move(scene); }
    // An observer hears of every change until it is removed (it is removed before it goes,
    // unless it lives as long as the controller, as the scene's parts do).
    void AddObserver(GameObserver& observer);
    void RemoveObserver(GameObserver& observer);
    // The modes' own objects and the scene's parts the game drives; null when absent.
    void SetReplay(ReplayPlayback* playback) { replay = playback; }
    void SetPuzzle(PuzzleScript* script) { puzzle = script; }
    void SetBattleControls(BattleControls* controls) { aiBattle = controls; }
    void SetOnlineMatch(OnlineMatch* match) { multiplayer = match; }
    void SetMessageDialog(MessageDialog* dialog) { messageDialog = dialog; }
    // The coordinate labels (one set per side) and the build-mode tools, shown as the game's
    // options and mode want.
    void SetCoordinateLabels(const std::array<platform::Node*, 2>& labels) { grid = labels; }
    void SetBuildTools(platform::Node* tools) { buildmode = tools; }
    // The scene's computer player (side, tutor or both sides of an AI battle).
    void SetSceneComputerPlayer(ComputerPlayer* cpu) { sceneComputerPlayer = cpu; }
    // The side is played by `cpu` (null: a person) at the level `difficulty` (0-based).
    void SetComputerPlayer(int side, ComputerPlayer* cpu, int difficulty);
    // No hints in this game.
    void RemoveTutor();
    // During the placement, a person's side is given the kind it placed last again.
    void SetRememberLastSpawn(bool on) { rememberLastSpawn = on; }
    // Moves are animated (the frame-rate request follows the stored option at the start).
    void SetAnimated(bool on) { useAnim = on; }
    // No sound of its moves (a controller of its own playing a game again for its review).
    void SetSilent(bool on) { silent = on; }
    // Seconds between a local online move and its send: none in the window (a turn goes the
    // moment it is made; taking one back is asked of the opponent); the bots pace their games
    // with it.
    void SetOnlineSendDelay(double seconds) { MULTIPLAYER_sendDelay = seconds; }
    // Hears of every move the controller is asked to apply, before it is checked or applied
    // (the command-line tool checks each scripted entry against the rules there).
    void WatchMoves(std::function<void(Piece*, Vec2i)> watcher) { beforeMove = std::move(watcher); }

    // ----- the game's options and parts, read-only -----
    VIEW_TYPE ViewType() const { return view_type; }
    ComputerPlayer* Computer(int side) const { return HasComputer(side) ? CPU[side] : nullptr; }
    int Difficulty(int side) const { return side == 0 || side == 1 ? CPU_difficulty[side] : 0; }
    ComputerPlayer* Tutor() const { return tutor; }
    // The hint player has been given this turn's position.
    bool TutorReady() const { return tutorReady; }
    ComputerPlayer* SceneComputerPlayer() const { return sceneComputerPlayer; }
    ReplayPlayback* GetReplay() const { return replay; }
    OnlineMatch* GetOnlineMatch() const { return multiplayer; }
    // Whether a turn may be taken back (the review and the analysis board always allow it).
    void SetCanUndo(bool on) { canUndo = on; }
    PuzzleScript* GetPuzzle() const { return puzzle; }
    BattleControls* GetBattleControls() const { return aiBattle; }
    MessageDialog* GetMessageDialog() const { return messageDialog; }
    // This device's side in an online game; -1 otherwise (and for a spectator).
    int MultiplayerId() const { return MULTIPLAYER_id; }
    // The online move clock runs (a public match being played).
    bool OnlineMoveClockRuns() const { return onlineTimers; }
    // A move animation is running.
    bool IsAnimating() const { return ANIM_movePiece != 0; }
    const QueuedMove& KeptMove() const { return queuedMove; }
    // The rules engine's copy of the position, as of the newest hand-over; null before the
    // game is set up.
    const BoardView* GetBoardView() const { return board.get(); }
    // A new board copy of the game's size, format and patterns in force.
    void CreateBoardView() { board = std::make_unique<BoardView>(Tiles(), Format(), &patterns); }
    // The move patterns in force, compiled.
    const RulePatterns& Patterns() const { return patterns; }
    // The frame-rate request "anim"; null while moves are not animated.
    const FPSController* AnimationRequest() const { return FPSrequest.get(); }

    // ----- the game's state, read-only -----
    const GameState& Game() const { return state_; }
    const std::vector<PlayerTurns>& Turns() const { return state_.playerTurns; }
    const std::vector<Piece*>& Pieces(PieceContainer container) const;
    const UnassignedPieces& Reserve(int side) const { return state_.unassignedPieces[side]; }
    const std::vector<PlayerTurns>& StartingFormation(int side) const {
        return state_.startingFormation[side];
    }
    float Clock(int side) const { return state_.timers[side]; }
    const std::vector<Piece*>& MovablePieces() const { return state_.movablePieces; }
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
    // The pattern tables and the piece set the game was given (a controller of its own plays
    // a stored game with them).
    AuthoredRules GivenRules() const;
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
    // The game is set up from these choices instead of the settings of the next game (a game
    // that runs without the menus: the server's referee); they outlive the controller.
    void UseSettings(GameChoices& choices) { settings_ = &choices; }
    // The choices the game is set up from: its own when it was given them, else the settings
    // of the next game.
    const GameChoices* Settings() const;
    GameChoices* Settings();
    // The game stops with no result (a referee's room closes).
    void EndWithoutResult() { state_.live.game_state = ENDED; }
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
    bool IsStateKings() const { return state_.live.game_state == PLACE_KINGS; }
    bool IsReplay() const { return state_.live.game_type == REPLAY; }
    bool IsAutoPlay() const override;
    int GetTotalMoves() const { return static_cast<int>(state_.playerTurns.size()); }
    std::vector<Piece*> GetMoves() const override { return state_.movablePieces; }
    int GetHumanPlayer() const;
    bool CanPause() const override;
    void ShowMenu(bool show) override;
    // The info line shows the text (a computer player's word).
    void ShowInfo(const std::string& text) { Notify(&GameObserver::OnInfo, text); }
    // The tutor's hint: its text on the info line and its turn on the board (until the next
    // turn, undo or restart).
    void ShowHint(const Hint& hint) {
        ShowInfo(hint.text);
        Notify(&GameObserver::OnHint, hint.from, hint.to);
    }
    // The tip box shows a message with the picture set `sprite` (a negative message closes it).
    void ShowTipBox(int sprite, int message, bool skip, bool canGoBack) {
        Notify(&GameObserver::OnTip, sprite, message, skip, canGoBack);
    }
    bool CanMovePiece(const Piece* piece) const;
    // The one test of a turn entered now: the move (a board piece) or the drop (a reserve piece)
    // is the side to move's, in the right phase, and its target is among the live rules' moves
    // or drop squares. Every entry from elsewhere (the referee, the opponent, a kept move, the
    // command line's puzzle check) asks it.
    bool IsLegalNow(Piece* piece, Vec2i target);
    // Why the live rules refuse a turn now, with the pieces and squares involved (reason NONE
    // when nothing does): for a turn named by its squares (a drop from the reserve of
    // turn.owner), and for a piece the board holds (on the board: its move; taken from a
    // reserve: its drop); with no target ({-1, -1}), why the piece has no turn at all.
    Refusal WhyRefused(const TurnQuery& turn) const;
    Refusal WhyRefused(const Piece* piece, Vec2i target) const override;

    // ----- applying a move -----
    bool MovePiece(Piece* piece, Vec2i newPos, bool skipAnim) override;
    bool QueueMove(Piece* piece, Vec2i newPos) override;
    bool CanQueueMove(const Piece* piece) const override;
    // Drops the kept move (a premove cancelled by the player); false when none is kept.
    bool CancelKeptMove() override;
    // Online, the opponent is to move: the local side may keep one move for its turn.
    bool AwaitsRemoteTurn() const;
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
    bool IsGameEnded() const { return state_.live.game_state == ENDED; }

    // ----- undo and restart -----
    void UndoButton() override;
    bool CanResign() const override;
    bool CanAskOpponent() const override;
    void ResignButton() override;
    void OfferDrawButton() override;
    void TakeBackButton() override;
    // The person at this device gives the game up (the resign dialog's yes).
    void Resign();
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
    // Tells the player that the saved formation `name` could not be played and a generated one
    // stands in its place (the message dialog; nothing without one).
    void TellFormationRefused(const std::string& name);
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
    // The script holds a turn the rules forbid where it is due (`why` as "FILE:LINE: illegal
    // turn"): the puzzle ends unsolved and its menu says so.
    void PUZZLE_RefuseScript(const std::string& why);
    // The next (+1) or previous (-1) numbered puzzle; nothing for a custom one or past the ends.
    void NextPuzzle(int step);
    void TUTORIAL_OnRoundEnded();
    void TUTORIAL_NextTip(int value, int step, bool skip);
    void TUTORIAL_ShowTip(int spriteid, int messageid);
    // The replay's tips are closed once the player plays or steps through the replay: they
    // explain the buttons the player has found (and would keep the keys from them).
    void REPLAY_CloseTips();
    // Both sides have their king and another piece on the board.
    bool BUILDMODE_CanSaveChallenge() const;
    // Saves the built position as "Puzzles/" + name + ".pzl"; false for a refused or taken name.
    bool BUILDMODE_SaveChallenge(const std::string& name);
    // Whether the saved puzzle keeps what is left in the two reserves (else they are empty):
    // the builder sets a reserve by placing the pieces that are not to stay in it.
    void BUILDMODE_ToggleReserves() { buildKeepsReserves = !buildKeepsReserves; }
    bool BUILDMODE_KeepsReserves() const { return buildKeepsReserves; }
    // Why the built position would end as soon as it starts (White, to move, is mated or has
    // no turn, or the material is bare), as the message the save dialog shows; "" when it
    // can be played.
    std::string BUILDMODE_EndWarning() const;
    // A puzzle built here and played as a free game records its solution: the turns played
    // from its position (the person's and the computer's answers, ending with the person's)
    // become a case of the file, which is a scripted puzzle from then on.
    bool PUZZLE_CanRecordSolution() const;
    bool PUZZLE_RecordSolution();
    bool WritePuzzleFile(const std::string& file);
    // The built position as a free-game puzzle text.
    std::string PuzzleText() const;
    // The number of numbered puzzles (the lines of the puzzle list).
    static int PuzzleCount();

    // ----- the puzzle trainer: a mined puzzle of a rated run, or the daily puzzle -----
    bool IsTrainerPuzzle() const;
    // The trainer of this puzzle (its list and the player's record); null outside one.
    const PuzzleTrainer* Trainer() const { return trainer_.get(); }
    // How the try at this puzzle counted, once it has.
    const std::optional<TrainerTry>& LastTrainerTry() const { return trainerSession_.last; }
    // The solution is being played for the person (after a second wrong try).
    bool ShowsTrainerSolution() const { return trainerSession_.solution; }
    // The next puzzle of the run, near the player's rating and of the run's theme.
    void TRAINER_Next();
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
    // is dropped (and logged). Defined with the relay's codec in online/ (move_relay.cpp): the
    // online client calls it, the game itself never does.
    void MULTIPLAYER_GetMove(const std::string& move);
    // The server's result: -1 a draw, 0 or 1 the winner; anything else changes nothing.
    // The server's end of the game: the winner (-1 a draw) and why.
    void MULTIPLAYER_OnGameEnded(int winner, GAME_ENDED reason = MATE,
                                 std::optional<DrawCause> cause = std::nullopt);
    // The server told this seat's own name and the move clock's seconds.
    void MULTIPLAYER_OnGameDetails();
    // The opponent's seat is held for it: the seconds left (the info line says so), or -1
    // once it is back.
    void MULTIPLAYER_OnOpponentAway(int seconds);
    // The opponent offers a draw or asks for its newest turn back (DIALOG_DRAW_OFFERED or
    // DIALOG_TAKEBACK_ASKED), or declined this player's; a takeback both agreed.
    void MULTIPLAYER_OnRequest(int dialog);
    void MULTIPLAYER_OnDeclined();
    void MULTIPLAYER_TakeBack();
    void MULTIPLAYER_OnDisconnect();
    // The server told how many watch the game.
    void MULTIPLAYER_OnWatchers(int count);
    void MULTIPLAYER_OnRematchRequested();
    // The players' names shown again, as the client has them now (a rated match's ratings
    // come after the match).
    void MULTIPLAYER_ShowNames();
    // A rated game's rating change, shown on the interaction banner.
    void MULTIPLAYER_OnRatingChange(const std::string& text);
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
    Piece* GetPiece(Vec2i square) const override { return state_.live.GetPiece(square); }
    Piece* GetPiece(int x, int y) const { return state_.live.GetPiece(x, y); }
    bool IsPiece(Vec2i square) const { return state_.live.IsPiece(square); }
    int GetTowerTier(Vec2i square) const { return state_.live.GetTowerTier(square); }
    std::vector<Piece*> GetStack(Vec2i square) const override {
        return state_.live.GetStack(square);
    }
    std::optional<Vec3i> CellOf(const Piece* piece) const override {
        return state_.live.Find(piece);
    }
    const PieceTravel* Travel() const override {
        return travel_.piece != nullptr ? &travel_ : nullptr;
    }
    bool SecondSideView() const override;
    bool ContainsPawn(int x, int y, int owner) const {
        return state_.live.ContainsPawn(x, y, owner);
    }
    bool ValidatePiece(Vec2i square) const { return state_.live.ValidatePiece(square); }
    bool IsPositionOnSpawn(Vec2i square, int side) const {
        return state_.live.IsPositionOnSpawn(square, side);
    }
    Piece* GetSubpiece(const Piece* piece) const { return state_.live.GetSubpiece(piece); }
    std::vector<Vec2i> CalculateMoves(Piece* piece) override;
    std::vector<Vec2i> CalculateMoves(const Piece* piece, Vec3i pos) const;
    std::vector<Vec2i> GetPieceAttacks(const Piece* piece, Vec3i pos) const {
        return state_.live.GetPieceAttacks(piece, pos);
    }
    void CalculateAttacksMatrix(int currentPlayer);
    bool IsPieceAttacked(int side, Vec2i pos) const {
        return state_.live.IsPieceAttacked(side, pos);
    }
    std::vector<Vec2i> GetAttackDirections(int side, Vec2i pos) const {
        return state_.live.GetAttackDirections(side, pos);
    }
    int GetPositionAttacks(int side, Vec2i pos) const {
        return state_.live.GetPositionAttacks(side, pos);
    }
    std::vector<Piece*> GetAttackedPieces(int side) const {
        return state_.live.GetAttackedPieces(side);
    }
    AttackTrades GetAttackTrades(int side) const { return state_.live.GetAttackTrades(side); }
    std::vector<Vec2i> CalculateSpawnPositions(Piece* piece) override;
    bool CanSpawn(int currentPlayer) const override;
    std::vector<Piece*> GetMovablePieces(int color) const {
        return state_.live.GetMovablePieces(color);
    }

    // ----- GameController -----
    GAME_STATE State() const override { return state_.live.game_state; }
    GAME_TYPE Mode() const override { return state_.live.game_type; }
    int Player() const override { return state_.live.player; }
    int Tiles() const override { return state_.live.table.tiles; }
    bool IsOnBoard(const Piece* piece) const override {
        return ContainerOf(piece) == PieceContainer::BOARD;
    }
    std::vector<Piece*> BoardPieces() const override { return state_.pieces; }
    std::vector<Piece*> UnplacedPieces() const override { return state_.unplacedPieces; }
    bool IsPieceMoving() const override { return state_.isPieceMoving; }

  private:
    // Tests set up positions outside the turn cycle.
    friend struct GameManagerTestAccess;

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
    // The steps of reading a puzzle: the rules and sides it is played with, its pieces (false,
    // with nothing of them left on the board, for a line that cannot be played), and what its
    // reserves keep (the rest leaves the game).
    void UsePuzzleRules(const PuzzleFile& file, Puzzle& script);
    bool PlacePuzzlePieces(const PositionFile& position, const std::string& source,
                           std::string& error);
    void KeepPuzzleReserves(const PositionFile& position);
    // The trainer's part of a puzzle: its title and the player's line at the start, a try
    // counted as failed at the first wrong move or hint, the solution played after the
    // second wrong move, and the rating change at the end.
    void TRAINER_Begin(Puzzle& script);
    void TRAINER_OnWrongMove();
    // The info line shows the player's rating and streak (on the person's turns).
    void TRAINER_ShowRecord();
    // After the second wrong move: takes it back and plays the solution; true when it did.
    bool TRAINER_ShowSolution();
    void TRAINER_CountTry(bool solved);
    // The end menu's title and text.
    std::pair<std::string, std::string> TRAINER_EndMenu() const;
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
    // The names of the sides against the computer; by their levels in a battle.
    void NameSides();
    void NameSidesByLevel();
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
    // Makes a drop or a board move (capture, stack, promotion) on the live table and records
    // it; false, with nothing changed, when the table refuses it.
    bool PlaceDrop(Piece* piece, Vec2i square);
    bool PlaceBoardMove(Piece* piece, Vec3i from, Vec2i to);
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
    // The online move clock starts again for the side to move.
    void RestartMoveClock();
    void ShowMoveClock(int side);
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
    // The info line's text of a premove kept for `piece` to `to`.
    std::string PremoveText(const Piece& piece, Vec2i to) const;
    // WhyRefused with the count of the drop's kind its owner holds (a piece in hand counted).
    Refusal ExplainTurn(const TurnQuery& turn, int inReserve) const;
    // The AI battle runs by itself (its controls' play state).
    bool BattleAutoPlay() const;
    bool HasComputer(int side) const { return side >= 0 && side < 2 && CPU[side] != nullptr; }
    Puzzle* Script() const;
    void TurnFarSideControls();
    // The person's own name from the preferences, or the default name shown for nobody.
    std::string OwnPlayerName() const;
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
    // The game's state; the rules run over its live position.
    GameState state_;

    // ----- the game's options and the scene's parts -----
    VIEW_TYPE view_type = NORMAL;
    PatternTable pieceType{};
    PatternTable REVISED_pieceType{};
    // The standard table as loaded, to return to after a revised puzzle or replay (empty
    // when the game was not given its tables).
    std::optional<PatternTable> STANDARD_pieceType;
    PieceSet givenSet_{};  // the set CreatePieceSets made
    std::array<ComputerPlayer*, 2> CPU{};
    bool showAttacked = false;
    bool showLastMove = false;
    bool useTimers = false;
    bool showBestMove = false;
    ComputerPlayer* tutor = nullptr;
    bool tutorReady = false;
    bool replayTipShown = false;  // a replay tip stands in the tip box
    bool buildKeepsReserves = false;
    // How many of a kind the built puzzle keeps in a side's reserve.
    int BuiltReserve(int side, int type) const;
    ReplayPlayback* replay = nullptr;
    bool showGrid = false;
    std::array<platform::Node*, 2> grid{};  // coordinate labels, one set per side
    PuzzleScript* puzzle = nullptr;
    bool canUndo = true;
    int MULTIPLAYER_id = -1;
    double MULTIPLAYER_sendDelay = 0;
    bool sendNow_ = false;          // the move being applied is sent once it is complete
    bool playingReceived_ = false;  // a turn from the server is applied: nothing is sent
    platform::FrameCallbacks::RoutineId ANIM_movePiece = 0;
    QueuedMove queuedMove;
    bool useAnim = false;
    bool silent = false;
    bool rememberLastSpawn = true;
    bool onlineTimers = false;
    int moveClockSide_ = -1;  // the side whose online move clock is shown
    platform::Node* buildmode = nullptr;
    std::unique_ptr<BoardView> board;
    // The table in force, compiled; given to the live table and to every board copy.
    RulePatterns patterns;
    std::array<int, 2> CPU_difficulty{};
    BattleControls* aiBattle = nullptr;
    // The frame-rate request "anim", registered with the governor while move animations are
    // on: held high while a move travels, so the rate stays up a second after it lands.
    std::shared_ptr<FPSController> FPSrequest;
    // Scene objects that are not part of the game's own state.
    OnlineMatch* multiplayer = nullptr;
    MessageDialog* messageDialog = nullptr;
    ComputerPlayer* sceneComputerPlayer = nullptr;
    std::function<void(Piece*, Vec2i)> beforeMove;
    // The trainer's puzzle: which one, whether its try has been counted, whether the solution
    // is being shown, and how the try went.
    struct TrainerSession {
        std::string name;
        bool counted = false;
        bool solution = false;
        std::optional<TrainerTry> last;
    };
    std::unique_ptr<PuzzleTrainer> trainer_;
    TrainerSession trainerSession_;

    std::vector<GameObserver*> observers_;
    std::unique_ptr<GameScene> scene_;
    GameChoices* settings_ = nullptr;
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
