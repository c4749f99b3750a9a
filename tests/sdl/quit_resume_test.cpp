// Closing the window mid-game: SDL's quit event saves the game to its slot, and the next start
// with --resume rebuilds it.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_manager.h"
#include "sdl_fixture.h"
#include "settings/game_settings.h"
#include "settings/preferences.h"
#include "ui/game_scene_builder.h"

namespace stackmate::platform::sdl::test {
namespace {

// Plays through the real scene loading and save path, with helpers that start a game, resume it
// and name the file between the two.
class QuitResumeTest : public SdlTest {
  protected:
    // Set in the constructor because googletest calls SetUp after it, and the fixture's size has
    // to be known by then.
    QuitResumeTest() {
        width = 540;
        height = 960;
    }

    GameManager& StartGame() {
        StartGameScene(*engine, VERSUS_PLAYER);
        EXPECT_NE(GameManager::instance, nullptr);
        return *GameManager::instance;
    }

    // What the menu's "continue" does with a save slot.
    GameManager& ResumeGame() {
        GameSettings& settings = *GameSettings::instance;
        // The mode, slot name and resume request go into the shared settings before the scene
        // loads, since the load takes no arguments of its own.
        settings.SetGameMode(REPLAY);
        settings.SetFormationName(GameManager::SaveSlotName(VERSUS_PLAYER));
        settings.ResumeGame();
        engine->scenes.LoadSceneNow(GAME_SCENE);
        EXPECT_NE(GameManager::instance, nullptr);
        return *GameManager::instance;
    }

    std::filesystem::path Slot() const {
        return temp / "data" / "Save" / (GameManager::SaveSlotName(VERSUS_PLAYER) + ".rpl");
    }
};

TEST_F(QuitResumeTest, TheQuitEventSavesTheGameAndResumeRebuildsIt) {
    if (!engine) return;
    engine->preferences->SetInt(Preferences::KEY_AUTOSAVE, 1);
    // No frame is run between the moves below, so they must not wait for an animation.
    engine->preferences->SetInt(Preferences::KEY_ANIMATED_MOVE, 0);
    GameSettings::Create().formationType = 1;  // generated formations: play starts at once
    GameManager* game = &StartGame();
    ASSERT_EQ(game->State(), FREE_MOVES);
    // Two turns, one for each side, bring the turn back to side 0, which the resumed game is
    // checked for.
    for (int turn = 0; turn < 2; ++turn) {
        bool moved = false;
        for (Piece* piece : game->GetMovablePieces(game->Player())) {
            const std::vector<Vec2i> targets = game->CalculateMoves(piece);
            if (!targets.empty() && game->MovePiece(piece, targets.front(), true)) {
                moved = true;
                break;
            }
        }
        ASSERT_TRUE(moved) << turn;
    }
    const size_t turns = game->Turns().size();
    // Without this check a file left by the moves could pass for the one the quit event writes.
    ASSERT_FALSE(std::filesystem::exists(Slot()));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine->PollEvents();
    ASSERT_TRUE(std::filesystem::exists(Slot())) << "the quit request saved the game";

    game = &ResumeGame();
    // The settings asked for REPLAY, yet the rebuilt game reports the mode it was saved in.
    EXPECT_EQ(game->Mode(), VERSUS_PLAYER);
    EXPECT_EQ(game->Turns().size(), turns);
    EXPECT_EQ(game->Player(), 0);
    // Resuming uses the slot up: the file is gone once the game is rebuilt.
    EXPECT_FALSE(std::filesystem::exists(Slot()));
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
