#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ai/ai.h"
#include "game/ai_players.h"
#include "game/game_manager.h"
#include "platform/scene.h"
#include "rules/piece_set.h"
#include "support/headless_test.h"
#include "ui/game_scene_nodes.h"

namespace stackmate::test {

// A whole game scene, headless: the scene's nodes, the controller with the authored patterns
// and piece set, played by touches on squares and reserve buttons with the manual clock.
class GameFixture : public HeadlessTest {
  protected:
    // One piece of a starting formation: put on top of the square's tower.
    struct Spawn {
        int side;
        PIECE_TYPE type;
        Vec2i square;
    };
    struct Options {
        GAME_TYPE mode = VERSUS_PLAYER;
        int formationType = 0;
        int gameType = 0;
        int gameTimer = 0;
        int playerTimer = 0;
        bool animate = true;
        int cameraType = NORMAL;
        // VERSUS_AI: the person's side, and whether the fixture installs a first-generation
        // computer player for the other one before the game starts.
        int person = 0;
        bool computer = false;
        // A fixed starting formation for both sides (the game then starts from formations);
        // in the 8x8 variant it replaces the fixed resource formation.
        std::vector<Spawn> formation{};
        // The reserves are taken out of the game (only the formation plays).
        bool hideReserves = false;
        // Runs once the controller is connected, just before it starts (for instance to
        // install the scene's computer player the way the scene builder does).
        std::function<void()> beforeStart{};
    };

    GameFixture();
    ~GameFixture() override;

    void StartGame(const Options& options);
    // Starts the same kind of game again from another fixed formation: every piece goes back
    // to its reserve first.
    void SetUpFormation(const std::vector<Spawn>& formation, bool hideReserves);

    // A touch on the centre of a square.
    void Touch(Vec2i square);
    // A press on the reserve button of a kind.
    void PickReserve(int side, PIECE_TYPE type);
    // Brings the selected reserve piece (or, when none is selected, the first kind of the
    // reserve) onto its first offered square by touches; returns the square.
    Vec2i PlaceFirstOffered();
    // Places both sides' pieces until the placement phase is over.
    void PlaceAllByTouches();
    // Moves by two touches and lets the animation end.
    void MoveByTouches(Vec2i from, Vec2i to);
    // Puts a piece of the side's reserve on a square (tier on top) outside any rules: sets up
    // positions for the tests of single rules before the game starts.
    Piece* Put(int side, PIECE_TYPE type, Vec2i square);

    // Every piece is in exactly one container; the live table, the counts, the reserves and
    // the board view agree.
    void ExpectConsistent(bool withBoardView = true) const;

    // The title and text of the end menu, empty while it is hidden.
    std::string MenuTitle() const;
    std::string MenuText() const;

    platform::Scene scene;
    GameSceneParts parts;
    GameManager* game = nullptr;
    PieceSet set{};
    // The scene's computer player (VERSUS_AI), destroyed before the scene.
    std::unique_ptr<GameManagerAIHost> aiHost;
    std::unique_ptr<AI> computer;

  private:
    void PlaceFormation(int side, const std::vector<Spawn>& formation);
};

}  // namespace stackmate::test
