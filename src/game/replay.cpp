/*
 * Holds a recorded game as a list of turns with a counter of those already played, and plays them
 * on the game's board. Step is the one way forwards, used by single moves, jumps and the fast run
 * alike; going back is the game's undo, after which OnUndo lowers the counter. In automatic play
 * the game is told to go on, and AutoMovePiece plays the next turn while the mode is still on.
 * Nothing can be played until a game is set.
 */
#include "game/replay.h"

#include <algorithm>

#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "settings/format.h"
#include "settings/game_settings.h"

namespace stackmate {

namespace {

void KeepScreenAwake(bool on) {
    if (platform::Engine::HasCurrent() && platform::Engine::Get().device)
        platform::Engine::Get().device->SetKeepAwake(on);
}

}  // namespace

void Replay::AddMove(int _type, Vec2i _originalPos, Vec2i _destinationPos, int _time) {
    moves.push_back({_type, _originalPos, _destinationPos, _time});
}

void Replay::Settings(int _gameType, int _player) {
    gameType = _gameType;
    player = _player;
}

void Replay::Clear() {
    moves.clear();
    currentMove = 0;
    autoPlay = false;
    ShowPlayFace();
    UpdateMovesText();
}

void Replay::ShowPlayFace() {
    if (BUTTON_PlayPause != nullptr && BUTTON_PlayPause->image)
        BUTTON_PlayPause->image->picture = autoPlay ? SPRITE_Pause : SPRITE_Play;
}

void Replay::SetAutoPlay() {
    if (!autoPlay && !CanMakeMoves()) return;  // with no turn left only switching off
    autoPlay = !autoPlay;
    ShowPlayFace();
    KeepScreenAwake(autoPlay);
    if (game == nullptr) return;
    if (autoPlay)
        game->REPLAY_OnRoundEnded();
    else
        game->REPLAY_CancelStep();
}

void Replay::IncreaseSpeed() {
    // Wraps round: after the highest speed comes 0 again.
    speed = (speed + 1) % MAX_SPEED;
    if (BUTTON_Speed == nullptr) return;
    if (platform::Node* face = BUTTON_Speed->Find("text"); face != nullptr && face->label)
        face->label->text = SPRITE_Speed[speed];
}

double Replay::StepDelay() const {
    // Each speed halves the wait: 2.0 at speed 0, 1.0 at speed 1, 0.5 at speed 2.
    return 2.0 / static_cast<double>(1 << speed);
}

bool Replay::Step(bool skipAnim) {
    if (game == nullptr || !CanMakeMoves() || game->IsAnimating()) return false;
    const Moves& m = moves[currentMove];
    // A type of zero or more means a piece from the reserve, and its target is then stored as the
    // original square. Even turns belong to side 0, odd ones to side 1.
    Piece* piece =
        m.type >= 0 ? game->ReservePiece(currentMove % 2, m.type) : game->GetPiece(m.originalPos);
    const Vec2i target = m.type >= 0 ? m.originalPos : m.destinationPos;
    if (piece == nullptr) {
        platform::LogError("replay turn " + std::to_string(currentMove + 1) + ": no piece to play");
        return false;
    }
    // The counter moves first, so that the hand-over the move ends with sees what is left.
    ++currentMove;
    if (!game->REPLAY_MovePiece(piece, target, m.time, skipAnim)) {
        // A refused move gives the counter back, so the same turn can be tried again.
        --currentMove;
        return false;
    }
    return true;
}

void Replay::MovePiece(bool automatic) {
    // A single step by hand is ignored while automatic play runs.
    if (!automatic && autoPlay) return;
    if (!Step(false)) return;
    // The mode ends itself after the last turn, and the screen may sleep again.
    if (autoPlay && !CanMakeMoves()) {
        autoPlay = false;
        ShowPlayFace();
        KeepScreenAwake(false);
    }
    UpdateMovesText();
}

// Brings the game to the position after the given number of turns; numbers outside the list are
// clamped, so -3 means the start.
void Replay::GoTo(int turn) {
    if (game == nullptr || game->IsAnimating()) return;
    if (autoPlay) SetAutoPlay();
    turn = std::clamp(turn, 0, static_cast<int>(moves.size()));
    while (currentMove > turn) {
        const int before = currentMove;
        game->UndoButton();
        // An undo that leaves the counter alone would make this loop endless.
        if (currentMove == before) break;
    }
    while (currentMove < turn && Step(true)) {
    }
    UpdateMovesText();
}

void Replay::AutoMovePiece() {
    if (autoPlay) MovePiece(true);
}

void Replay::OnUndo() {
    currentMove = std::max(0, currentMove - 1);
    UpdateMovesText();
}

void Replay::UpdateMovesText() {
    if (TEXT_Moves != nullptr && TEXT_Moves->label)
        TEXT_Moves->label->text = Format("{0} / {1}", {static_cast<long long>(currentMove),
                                                       static_cast<long long>(moves.size())});
}

void Replay::MakeAllMoves() {
    while (CanMakeMoves() && Step(true)) {
    }
    // Turns still left here mean that Step refused one.
    if (CanMakeMoves())
        platform::LogError("replay stopped at turn " + std::to_string(currentMove + 1));
    UpdateMovesText();
    if (game != nullptr) game->FlashBack();
}

bool Replay::RotatePieces() const {
    return gameType == VERSUS_AI && player == 1;
}

bool Replay::Load(bool resumed) {
    // The old turns go first, even when the reading then fails.
    Clear();
    loadError.clear();
    const GameChoices* settings = game != nullptr ? game->Settings() : nullptr;
    if (settings == nullptr) {
        loadError = "no game to play the replay in";
        return false;
    }
    const bool read = !sourcePath.empty()
                          ? game->ReadReplayPath(sourcePath, loadError)
                          : game->ReadReplay(settings->formationFile, resumed, loadError);
    if (!read) platform::LogError(loadError);
    return read;
}

}  // namespace stackmate
