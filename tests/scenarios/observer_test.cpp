/*
 * Plays two hand-overs on a formation game and counts what a registered observer hears. The
 * recorder appends every callback to a list, so list sizes are call counts: one text and one side
 * after the first move, and still one of each after the second, which follows the removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_observer.h"
#include "scenarios/game_fixture.h"
#include "settings/turn_notation.h"

namespace stackmate::test {
namespace {

// Records what the controller tells the scene about each hand-over.
struct Recorder : GameObserver {
    std::vector<int> active;
    std::vector<std::string> logged;
    void OnActivePlayer(int side) override { active.push_back(side); }
    void OnMoveLogged(const std::string& text) override { logged.push_back(text); }
};

class Observers : public GameFixture {
  protected:
    // Needs a movable piece with at least one target, since front() on an empty list is undefined.
    void MoveFirstMovable() {
        Piece* piece = game->MovablePieces().front();
        MoveByTouches(game->Live().SquareOf(piece), game->CalculateMoves(piece).front());
    }
};

TEST_F(Observers, AnAddedObserverHearsEachHandOverOnceUntilItIsRemoved) {
    StartGame({.formationType = 1, .animate = false});
    ASSERT_EQ(game->State(), FREE_MOVES);
    ASSERT_EQ(game->Player(), 0);
    Recorder recorder;
    game->AddObserver(recorder);
    game->AddObserver(recorder);  // a second registration changes nothing

    MoveFirstMovable();
    ASSERT_EQ(game->Turns().size(), 1u);
    EXPECT_EQ(recorder.logged, (std::vector<std::string>{Move2String(game->Turns().back())}));
    // Player 0 moved, so the side announced is 1, the one to move next.
    EXPECT_EQ(recorder.active, (std::vector<int>{1}));

    game->RemoveObserver(recorder);
    MoveFirstMovable();
    ASSERT_EQ(game->Turns().size(), 2u);
    EXPECT_EQ(recorder.logged.size(), 1u) << "a removed observer still heard the hand-over";
    EXPECT_EQ(recorder.active.size(), 1u);
    ExpectConsistent();
}

}  // namespace
}  // namespace stackmate::test
