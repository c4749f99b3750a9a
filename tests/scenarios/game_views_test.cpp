// What the game shows beside the board as it is played and taken back: the move list, each
// side's captures, the side to move with its check, and the reason a game ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "scenarios/game_fixture.h"
#include "scene/table.h"
#include "settings/language.h"
#include "settings/sound_manager.h"
#include "settings/turn_notation.h"
#include "ui/captured_pieces.h"
#include "ui/check_marker.h"
#include "ui/move_list.h"
#include "ui/turn_status_view.h"

namespace stackmate::test {
namespace {

class GameViews : public GameFixture {
  protected:
    void MoveFirstMovable() {
        Piece* piece = game->MovablePieces().front();
        MoveByTouches(game->Live().SquareOf(piece), game->CalculateMoves(piece).front());
    }
    // "n. notation" of every turn of the history.
    std::vector<std::string> Expected() const {
        std::vector<std::string> lines;
        for (size_t i = 0; i < game->Turns().size(); ++i)
            lines.push_back(std::to_string(i + 1) + ". " + Move2String(game->Turns()[i]));
        return lines;
    }
    // The visible cell that holds the highlight, as "row,column"; "" when none does.
    std::string Highlighted() const {
        const MoveList& list = *parts.moveList;
        for (int r = 0; r < list.Rows(); ++r)
            for (int c = 0; c < list.Columns(); ++c)
                if (list.CellHighlighted(r, c)) return list.CellText(r, c);
        return "";
    }
    // White's king in check from an unguarded black major general in front of it; taking it
    // leaves both sides with a king and a pawn.
    void StartInCheck() {
        StartGame({.animate = false,
                   .formation = {{0, KING, {0, 4}},
                                 {0, PAWN, {2, 8}},
                                 {1, KING, {8, 4}},
                                 {1, MAJOR_GENERAL, {1, 4}},
                                 {1, PAWN, {6, 0}}},
                   .hideReserves = true});
        ASSERT_EQ(game->State(), FREE_MOVES);
        ASSERT_EQ(game->Player(), 0);
    }
};

TEST_F(GameViews, TheMoveListFollowsTurnsAndUndoAndKeepsTheNewestInView) {
    StartGame({.formationType = 1, .animate = false});
    ASSERT_EQ(game->State(), FREE_MOVES);
    for (int i = 0; i < 3; ++i)
        MoveFirstMovable();
    EXPECT_EQ(parts.moveList->Entries(), Expected());
    EXPECT_EQ(Highlighted(), Expected().back());

    game->Undo();
    ASSERT_EQ(game->Turns().size(), 2u);
    EXPECT_EQ(parts.moveList->Entries(), Expected());
    EXPECT_EQ(Highlighted(), Expected().back());
    // Another move in the undone one's place replaces its text.
    Piece* piece = game->MovablePieces().back();
    MoveByTouches(game->Live().SquareOf(piece), game->CalculateMoves(piece).back());
    EXPECT_EQ(parts.moveList->Entries(), Expected());

    // The portrait list shows two rows: a longer game scrolls, the keys move it and the next
    // turn brings the newest back into view.
    for (int i = 0; i < 8; ++i)
        MoveFirstMovable();
    MoveList& list = *parts.moveList;
    const int newest = list.FirstRow();
    ASSERT_GT(newest, 1);
    EXPECT_EQ(Highlighted(), Expected().back());
    engine.keys.Press(platform::KeyCommand::ListUp);
    engine.Advance(0.02);
    EXPECT_EQ(list.FirstRow(), newest - 1);
    EXPECT_EQ(Highlighted(), "");
    list.ScrollPage(-10);
    EXPECT_EQ(list.FirstRow(), 0);
    EXPECT_EQ(list.CellText(0, 0), Expected().front());
    engine.keys.Press(platform::KeyCommand::ListPageDown);
    engine.Advance(0.02);
    EXPECT_EQ(list.FirstRow(), list.Rows());
    list.Scroll(100);
    EXPECT_EQ(list.FirstRow(), newest);
    list.Scroll(-2);
    MoveFirstMovable();
    EXPECT_EQ(Highlighted(), Expected().back());

    game->Restart(false);
    EXPECT_TRUE(list.Entries().empty());
}

TEST_F(GameViews, CheckCaptureAndBareMaterialAreShownAndUndoTakesThemBack) {
    StartInCheck();
    const TurnStatusView& white = *parts.turnStatus[0];
    const TurnStatusView& black = *parts.turnStatus[1];
    EXPECT_EQ(white.Text(), "Check: king on E1");
    EXPECT_FALSE(black.Shown());
    EXPECT_EQ(parts.checkMarker->Square(), (Vec2i{0, 4}));

    MoveByTouches({0, 4}, {1, 4});
    ASSERT_EQ(game->Turns().size(), 1u);
    ASSERT_EQ(game->Turns().back().type, CAPTURE);
    EXPECT_EQ(parts.captured[0]->Count(MAJOR_GENERAL), 1);
    EXPECT_EQ(parts.captured[1]->Count(KING), 0);
    EXPECT_EQ(parts.moveList->Entries(),
              (std::vector<std::string>{"1. <sprite=0> E1/1-E2/1 x<sprite=24>"}));
    // Bare material: drawn, and the dialog says why; nobody is to move.
    ASSERT_EQ(game->State(), ENDED);
    EXPECT_EQ(game->EndDrawCause(), DrawCause::BareMaterial);
    EXPECT_EQ(MenuTitle(), Language::Message(Language::DRAW));
    EXPECT_EQ(MenuText(), Language::Message(Language::GAME_CONCLUDED2) + "\n" +
                              Language::Message(Language::DRAW_BY_BARE_MATERIAL));
    EXPECT_FALSE(white.Shown());
    EXPECT_FALSE(black.Shown());
    EXPECT_EQ(parts.checkMarker->Square(), (Vec2i{-1, -1}));

    game->Undo();
    EXPECT_EQ(game->State(), FREE_MOVES);
    EXPECT_EQ(parts.captured[0]->Count(MAJOR_GENERAL), 0);
    EXPECT_TRUE(parts.moveList->Entries().empty());
    EXPECT_EQ(white.Text(), "Check: king on E1");
    EXPECT_EQ(parts.checkMarker->Square(), (Vec2i{0, 4}));
    EXPECT_FALSE(game->EndDrawCause().has_value());
}

TEST_F(GameViews, TheSideToMoveIsMarkedForWhoPlaysIt) {
    StartGame({.formationType = 1, .animate = false});
    EXPECT_EQ(parts.turnStatus[0]->Text(), Language::Message(Language::YOUR_MOVE));
    EXPECT_FALSE(parts.turnStatus[1]->Shown());
    MoveFirstMovable();
    EXPECT_FALSE(parts.turnStatus[0]->Shown());
    EXPECT_EQ(parts.turnStatus[1]->Text(), Language::Message(Language::YOUR_MOVE));
    EXPECT_EQ(parts.checkMarker->Square(), (Vec2i{-1, -1}));
}

TEST_F(GameViews, TheComputersSideIsMarkedAsToMoveNotAsThePersons) {
    StartGame(
        {.mode = VERSUS_AI, .formationType = 1, .animate = false, .person = 1, .computer = true});
    ASSERT_EQ(game->Player(), 0);
    EXPECT_EQ(parts.turnStatus[0]->Text(), Language::Message(Language::TO_MOVE));
    engine.Advance(2.0);
    ASSERT_EQ(game->Player(), 1);
    EXPECT_EQ(parts.turnStatus[1]->Text(), Language::Message(Language::YOUR_MOVE));
}

TEST_F(GameViews, ACheckAndACaptureSoundTheirOwnInPlaceOfTheLanding) {
    SoundManager& sound = SoundManager::Create();
    // White's major general steps up to check Black's king, which takes it; then plain moves.
    StartGame({.animate = false,
               .formation = {{0, KING, {0, 0}},
                             {0, MAJOR_GENERAL, {6, 4}},
                             {0, PAWN, {2, 8}},
                             {1, KING, {8, 4}},
                             {1, PAWN, {6, 0}},
                             {1, PAWN, {6, 1}}},
               .hideReserves = true});
    const platform::HeadlessAudio& audio = engine.Audio();
    const auto last = [&audio] { return audio.Plays().empty() ? -1 : audio.Plays().back().clip; };
    const struct {
        Vec2i from, to;
        SFX sfx;
    } turns[] = {
        {{6, 4}, {7, 4}, GIVE_CHECK},
        {{8, 4}, {7, 4}, CAPTURE_PIECE},
        {{0, 0}, {0, 1}, PLACE_PIECE},
    };
    for (const auto& t : turns) {
        const size_t before = audio.Plays().size();
        MoveByTouches(t.from, t.to);
        EXPECT_EQ(audio.Plays().size(), before + 1) << "one sound for one landing";
        EXPECT_EQ(last(), sound.sfx[t.sfx]) << t.from.x << "," << t.from.y;
    }
    game->Undo();
    EXPECT_EQ(last(), sound.sfx[UNDO]);
}

TEST_F(GameViews, ADrawByRepetitionSaysSo) {
    // The kings step away and back twice each, beside pawns that keep the material.
    StartGame({.animate = false,
               .formation = {{0, KING, {0, 0}},
                             {0, PAWN, {2, 6}},
                             {0, PAWN, {2, 7}},
                             {1, KING, {8, 8}},
                             {1, PAWN, {6, 0}},
                             {1, PAWN, {6, 1}}},
               .hideReserves = true});
    for (int i = 0; i < 2; ++i) {
        MoveByTouches({0, 0}, {0, 1});
        MoveByTouches({8, 8}, {8, 7});
        MoveByTouches({0, 1}, {0, 0});
        MoveByTouches({8, 7}, {8, 8});
    }
    ASSERT_EQ(game->State(), ENDED);
    EXPECT_EQ(game->EndDrawCause(), DrawCause::Repetition);
    EXPECT_NE(MenuText().find(Language::Message(Language::DRAW_BY_REPETITION)), std::string::npos);
}

}  // namespace
}  // namespace stackmate::test
