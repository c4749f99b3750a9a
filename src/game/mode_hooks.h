#pragma once

#include <string>

#include "rules/player_turns.h"
#include "rules/vec.h"

namespace stackmate {

// The seams through which the controller drives the modes that bring their own objects:
// replay playback, puzzle and tutorial scripts, the AI battle's controls and the online match. Each
// is held as a plain pointer; null means the mode's object is absent and its branches do nothing.

// Replay playback and save-slot resumption.
class ReplayPlayback {
  public:
    virtual ~ReplayPlayback() = default;
    virtual bool IsAutoPlay() const = 0;
    // Steps the playback counter back after an undo.
    virtual void OnUndo() = 0;
    // The next automatic playback step.
    virtual void AutoMovePiece() = 0;
    // Seconds until the next automatic step.
    virtual double StepDelay() const = 0;
    // Plays every stored move at once (a resumed game being rebuilt).
    virtual void MakeAllMoves() = 0;
    // Stored moves not yet played.
    virtual bool HasMoves() const = 0;
    // The mode and the person's side stored with the replay.
    virtual int StoredMode() const = 0;
    virtual int StoredPlayer() const = 0;
    // Reads the replay or save slot; false when it cannot be read.
    virtual bool Load(bool resumed) = 0;
    // What the controller's reader fills in.
    virtual void AddMove(int type, Vec2i from, Vec2i to, int time) = 0;
    virtual void Settings(int gameType, int player) = 0;
    virtual void UpdateMovesText() = 0;
    // Why the last Load failed.
    virtual const std::string& LoadError() const = 0;
    // The playback's controls go when a resumed game plays on.
    virtual void HideControls() = 0;
};

// The puzzle and tutorial script.
class PuzzleScript {
  public:
    virtual ~PuzzleScript() = default;
    // Is this the scripted move? type is -1 for a board move (from is the piece's square),
    // the piece type for a spawn (from is the target, to is (-1, -1)).
    virtual bool IsRightMove(int player, int type, Vec2i from, Vec2i to) = 0;
    virtual void OnBadMove() = 0;
    virtual bool HasBadMove() const = 0;
    virtual void ResetMove() = 0;
    virtual bool IsCpuTurn() const = 0;
    // The script lets the side move now (the tutorial pauses for its tips).
    virtual bool AllowsMove() const = 0;
    // The puzzle is played with free moves (undo takes back any turn).
    virtual bool HasFreeMoves() const = 0;
    // A puzzle the player built (not one of the game's resources).
    virtual bool IsCustom() const = 0;
    virtual bool IsEnded() const = 0;
    virtual void ShowMenu(bool show) = 0;
    virtual void OnRoundEnded(bool tutorial) = 0;
    virtual void OnGameEnded() = 0;
    // Removes what the mode does not use (in the tutorial: the end menu; the script stays).
    virtual void Remove(bool tutorial) = 0;
    // Reads the script into the controller; false when it cannot be read.
    virtual bool Load(bool tutorial) = 0;
};

// The controls of a game between two computer players.
class BattleControls {
  public:
    virtual ~BattleControls() = default;
    // The battle runs by itself: every hand-over asks the side to move's player at once.
    virtual bool IsAutoPlay() const = 0;
    // Switches between running by itself and stepping (the play/pause button).
    virtual void SetAutoPlay() = 0;
    // The controls are shown (only in the AI battle).
    virtual void SetActive(bool active) = 0;
};

// The online match.
class OnlineMatch {
  public:
    virtual ~OnlineMatch() = default;
    virtual void StartGame(bool rematch) = 0;
    // Sends the newest local move to the server.
    virtual void MakeMove() = 0;
    // A spectator asks for the next move.
    virtual void MakeNextMove(int turns) = 0;
    virtual void CancelGame() = 0;
    virtual void QuickMatch() = 0;
    // Votes for a rematch; true when the vote is taken.
    virtual bool VoteRematch() = 0;
    virtual bool IsSpectator() const = 0;
    virtual bool IsPrivateRoom() const = 0;
    // The local player's number in the match (-1 for a spectator) and both players' names.
    virtual int PlayerId() const = 0;
    virtual std::string PlayerName(int side) const = 0;
    // Relays a recorded turn to the opponent (as the relay's payload of the turn).
    virtual void SendTurn(const PlayerTurns& turn) = 0;
    // How many watch the game, as the server last said (0 before it said anything).
    virtual int Watchers() const { return 0; }
};

}  // namespace stackmate
