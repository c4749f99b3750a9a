#pragma once

#include <string>

#include "game/mode_hooks.h"
#include "platform/node.h"

namespace stackmate {

class GameController;

// The controls of a game between two computer players: play/pause, one step, undo.
class AIBattle : public platform::Node::Attachment, public BattleControls {
  public:
    std::string SPRITE_Play = "icon/play";
    std::string SPRITE_Pause = "icon/pause";
    platform::Node* BUTTON_PlayPause = nullptr;
    bool autoPlay = false;

    platform::Node* panel = nullptr;  // the controls
    GameController* controller = nullptr;

    // ----- BattleControls -----
    bool IsAutoPlay() const override { return autoPlay; }
    // Running: every hand-over asks the side to move's computer player at once.
    void SetAutoPlay() override;
    void SetActive(bool active) override;

    void NextMove();
    void Undo();
};

}  // namespace stackmate
