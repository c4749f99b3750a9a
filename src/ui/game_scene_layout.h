#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/node.h"
#include "ui/game_layout.h"

namespace stackmate {

class UserInterface;
class Views;

// Puts the game scene's parts where the layout of the window's size has them (game_layout.h):
// the camera over the board's area, each side's name panel, reserve, captures and sign, the
// move list, the toolbar's buttons and a mode's own controls, the info line, the puzzle's line
// and the tip box; then
// renders the pieces and the board at the pixel size they are shown at. It lays the scene out
// when started and again on the first frame after the window's size changed (a resize, full
// screen).
class GameSceneLayout : public platform::Node::Attachment {
  public:
    platform::Node* canvas = nullptr;
    UserInterface* ui = nullptr;
    Views* views = nullptr;
    // Hear of every layout after the scene's own parts are placed (a study panel takes its
    // share of the move list's area).
    std::vector<std::function<void(const GameLayout&)>> onApplied;

    GameSceneLayout() = default;
    ~GameSceneLayout() override;
    GameSceneLayout(const GameSceneLayout&) = delete;
    GameSceneLayout& operator=(const GameSceneLayout&) = delete;

    // Lays out for the screen's size now and follows its changes every frame.
    void Start();
    // Lays the scene out for a window of `window` pixels.
    void Apply(platform::Vec2 window);
    const GameLayout& Current() const { return layout_; }

    // Where the toolbar's buttons stand, from the toolbar's left edge (canvas units at the
    // reference size).
    static constexpr float MENU_AT = 24, UNDO_AT = 118, TIPS_AT = 250, HINT_AT = 382;
    static constexpr float BATTLE_AT = 440, REPLAY_AT = 250, BUILD_AT = 450;

  private:
    void FollowScreen();
    void PlaceHud();
    void PlaceSides();
    void PlaceToolbar();
    void RenderForSquares(platform::Vec2 window);
    GameLayout layout_;
    platform::Vec2 applied_{};
};

}  // namespace stackmate
