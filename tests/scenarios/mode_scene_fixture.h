#pragma once

#include <memory>
#include <string>

#include "game/game_manager.h"
#include "game/puzzle.h"
#include "game/replay.h"
#include "platform/scene.h"
#include "scene/ai_battle.h"
#include "scene/user_interface.h"
#include "settings/game_settings.h"
#include "support/headless_test.h"

namespace stackmate::test {

// The game scene as the game program builds it (scene builder, authored data, the scene's
// computer player), headless with the manual clock: for the modes played from files (puzzles,
// the tutorial, replays and save slots).
class ModeSceneTest : public HeadlessTest {
  protected:
    ModeSceneTest();
    ~ModeSceneTest() override;

    // Builds a new scene for the settings as they stand (the old scene goes first).
    GameManager& Build();
    // A new scene of `mode`; `name` is the puzzle or replay name; against the computer the
    // person plays side `person`.
    GameManager& Start(GAME_TYPE mode, const std::string& name = "", int formationType = 1,
                       int person = 0);
    // A new scene resuming the save slot of `mode`.
    GameManager& Resume(GAME_TYPE mode);

    Puzzle& Script() const { return *dynamic_cast<Puzzle*>(game->GetPuzzle()); }
    // The scene's HUD and AI battle controls.
    UserInterface& Hud() const { return *scene->root.FindAttached<UserInterface>(); }
    AIBattle& Battle() const { return *scene->root.FindAttached<AIBattle>(); }
    // Plays a person's entry: a move (from, to) or, with `type` >= 0, a drop on `from`.
    bool Play(int type, Vec2i from, Vec2i to = {-1, -1});
    // The first legal move of the side to move (a piece and its first target).
    bool PlayAnyMove();
    // Whether the mode's save slot file exists.
    bool SlotExists(GAME_TYPE mode) const;

    GameSettings& settings() const { return *GameSettings::instance; }

    std::unique_ptr<platform::Scene> scene;
    GameManager* game = nullptr;
};

}  // namespace stackmate::test
