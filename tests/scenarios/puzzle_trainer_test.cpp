// The puzzle trainer played through the game scene, headless: a try counted once, the ratings
// and the streak stored in the data folder, the solution after a second wrong try, and the
// run going on to the next puzzle.
#include <gtest/gtest.h>

#include <string>

#include "game/puzzle_trainer.h"
#include "scenarios/mode_scene_fixture.h"
#include "settings/language.h"

namespace stackmate::test {
namespace {

class PuzzleTrainerScene : public ModeSceneTest {
  protected:
    // The first shipped puzzle of the standard rules with that theme.
    std::string FirstWith(const std::string& theme) {
        PuzzleTrainer trainer;
        std::string error;
        EXPECT_TRUE(trainer.LoadFromEngine(error)) << error;
        for (const MinedPuzzleEntry& e : trainer.Puzzles())
            if (e.format == 0 && e.HasTheme(theme)) return e.name;
        ADD_FAILURE() << "no shipped puzzle of theme " << theme;
        return "";
    }
    GameManager& StartTrainer(const std::string& name) {
        settings().puzzleTrainer = GameChoices::TRAINER_RUN;
        settings().trainerTheme = 0;
        return Start(PUZZLE, PuzzleTrainer::PUZZLE_FOLDER + name);
    }
    // The record as stored in the data folder.
    TrainerRecord Stored() {
        TrainerRecord record;
        std::string error;
        const std::optional<std::string> text = engine.data->Read(PuzzleTrainer::RECORD_FILE);
        EXPECT_TRUE(text.has_value());
        if (text) {
            EXPECT_TRUE(ParseTrainerRecord(*text, "record", record, error)) << error;
        }
        return record;
    }
    // A legal move of the person's that is not the script's next entry.
    bool PlayWrongMove() {
        const Puzzle::Moves* right = Script().NextEntry(game->Player());
        for (Piece* piece : game->GetMovablePieces(game->Player())) {
            const Vec2i from = game->Live().SquareOf(piece);
            for (const Vec2i to : game->Live().CalculateMoves(piece))
                if (right == nullptr || right->type >= 0 || right->originalPos != from ||
                    right->destinationPos != to)
                    return game->MovePiece(piece, to, true);
        }
        return false;
    }
    void PlayTheScript() {
        for (int guard = 0; guard < 12 && game->State() != ENDED; ++guard) {
            if (const Puzzle::Moves* e = Script().NextEntry(game->Player());
                e != nullptr && game->Player() == Script().humanPlayer) {
                ASSERT_TRUE(Play(e->type, e->originalPos, e->destinationPos));
            }
            engine.Advance(2);
        }
    }
};

TEST_F(PuzzleTrainerScene, ASolvedTryRaisesTheRatingAndTheStreakAndTheRunGoesOn) {
    const std::string name = FirstWith("mate-in-2");
    GameManager& g = StartTrainer(name);
    ASSERT_TRUE(g.IsTrainerPuzzle());
    EXPECT_NE(Script().TEXT_PuzzleName->label->text.find(
                  Language::Message(Language::TRAINER_THEME_ALL + 2)),
              std::string::npos)
        << Script().TEXT_PuzzleName->label->text;
    PlayTheScript();
    ASSERT_EQ(g.State(), ENDED);
    engine.Advance(2);
    EXPECT_EQ(Script().MENU_Title->label->text, Language::Message(Language::VICTORY));
    EXPECT_NE(Script().MENU_Info->label->text.find("(+"), std::string::npos)
        << Script().MENU_Info->label->text;
    const TrainerRecord record = Stored();
    EXPECT_GT(record.player.rating, 1500);
    EXPECT_EQ(record.tries, 1);
    EXPECT_EQ(record.solved, 1);
    EXPECT_EQ(record.streak, 1);
    EXPECT_TRUE(record.puzzles.contains(name));

    // The menu's next puzzle: another mined one, fresh.
    g.NextPuzzle(1);
    EXPECT_TRUE(settings().formationFile.starts_with(PuzzleTrainer::PUZZLE_FOLDER));
    EXPECT_NE(settings().formationFile, PuzzleTrainer::PUZZLE_FOLDER + name);
    EXPECT_NE(g.State(), ENDED);
    EXPECT_TRUE(g.Turns().empty());
    EXPECT_FALSE(Script().IsMenuShown());
}

TEST_F(PuzzleTrainerScene, TheSecondWrongTryShowsTheSolutionAndTheTryCountsOnce) {
    GameManager& g = StartTrainer(FirstWith("mate-in-1"));
    ASSERT_TRUE(PlayWrongMove());
    // The try is lost at the first wrong move; the person may take it back and try again.
    EXPECT_EQ(Stored().tries, 1);
    EXPECT_EQ(Stored().solved, 0);
    engine.Advance(3);  // the computer refutes it
    g.UndoButton();
    ASSERT_TRUE(g.Turns().empty());
    ASSERT_TRUE(PlayWrongMove());
    EXPECT_TRUE(g.ShowsTrainerSolution());
    EXPECT_TRUE(g.Turns().empty()) << "the second wrong move is taken back at once";
    engine.Advance(4);  // the solution's turn, then the end and its menu
    ASSERT_EQ(g.State(), ENDED);
    // The solution's one turn mated the computer's side.
    EXPECT_EQ(g.Turns().size(), 1u);
    EXPECT_GT(g.Live().KingAttacks(1), 0);
    EXPECT_FALSE(g.SideCanPlay());
    EXPECT_EQ(Script().MENU_Title->label->text, Language::Message(Language::TRAINER_SOLUTION));
    // The turn played for the person is not praised as the person's right move.
    EXPECT_EQ(Script().TEXT_BadMove->label->text, Language::Message(Language::TRAINER_SOLUTION));
    const TrainerRecord record = Stored();
    EXPECT_EQ(record.tries, 1);
    EXPECT_EQ(record.solved, 0);
    EXPECT_EQ(record.streak, 0);
    EXPECT_LT(record.player.rating, 1500);
}

}  // namespace
}  // namespace stackmate::test
