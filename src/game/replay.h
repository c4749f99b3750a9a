#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/mode_hooks.h"
#include "platform/node.h"
#include "rules/vec.h"

namespace stackmate {

class GameManager;

// The playback of a stored game (REPLAY mode): the stored turns, the counter, play/pause and
// the four speeds; also the rebuild of a resumed game from its save slot.
class Replay : public platform::Node::Attachment, public ReplayPlayback {
  public:
    struct Moves {
        int type = -1;  // -1 a move on the board, else the kind dropped
        Vec2i originalPos;
        Vec2i destinationPos{-1, -1};
        int time = 0;
    };

    std::vector<Moves> moves;
    int currentMove = 0;
    platform::Node* TEXT_Moves = nullptr;
    std::string SPRITE_Play = "icon/play";
    std::string SPRITE_Pause = "icon/pause";
    platform::Node* BUTTON_PlayPause = nullptr;
    platform::Node* BUTTON_Speed = nullptr;
    platform::Node* panel = nullptr;  // the counter and the buttons
    // The speed button's face per speed.
    static constexpr std::array<const char*, 4> SPRITE_Speed{"x1", "x2", "x4", "x8"};
    int gameType = 0;
    int player = 0;
    bool autoPlay = false;
    int speed = 0;
    static constexpr int MAX_SPEED = 4;

    GameManager* game = nullptr;
    // A file to read instead of the named replay or save slot (the command-line tool).
    std::string sourcePath;

    void AddMove(int _type, Vec2i _originalPos, Vec2i _destinationPos, int _time) override;
    void Settings(int _gameType, int _player) override;
    int GetGameMode() const { return gameType; }
    int GetPlayer() const { return player; }
    void SetAutoPlay();
    void IncreaseSpeed();
    void MovePiece(bool automatic);
    void MovePiece() { MovePiece(true); }
    void UpdateMovesText() override;
    bool CanMakeMoves() const { return currentMove < static_cast<int>(moves.size()); }
    bool RotatePieces() const;
    // Forgets every stored turn (a new file is read).
    void Clear();
    // Plays or takes back stored turns at once, without animation, until `turn` of them stand
    // played (0 the starting position); automatic play stops. Nothing moves while a turn is
    // still being animated.
    void GoTo(int turn);

    // ReplayPlayback
    bool IsAutoPlay() const override { return autoPlay; }
    void OnUndo() override;
    void AutoMovePiece() override;
    double StepDelay() const override;
    void MakeAllMoves() override;
    bool HasMoves() const override { return CanMakeMoves(); }
    int StoredMode() const override { return gameType; }
    int StoredPlayer() const override { return player; }
    bool Load(bool resumed) override;
    const std::string& LoadError() const override { return loadError; }
    void HideControls() override {
        if (panel != nullptr) panel->active = false;
    }
    std::string loadError;

  private:
    // Plays the next stored turn; false when it was not applied.
    bool Step(bool skipAnim);
    void ShowPlayFace();
};

}  // namespace stackmate
