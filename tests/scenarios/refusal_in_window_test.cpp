// The board says why: a tap on a square the selected piece may not go to, a tap on a piece
// with no turn at all and a press on a reserve kind that cannot come in each put the reason in
// the info line, in the player's language, and mark the squares it names for a moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenarios/game_fixture.h"
#include "scene/markers.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "settings/language.h"

namespace stackmate::test {
namespace {

class RefusalInWindow : public GameFixture {
  protected:
    void Play(std::vector<Spawn> formation, bool reserves = false) {
        if (!started_)
            StartGame({.animate = false});
        else
            game->Restart(false);
        started_ = true;
        SetUpFormation(formation, !reserves);
        ASSERT_EQ(game->State(), FREE_MOVES);
        parts.ui->INFO->label->text.clear();
    }
    std::string Info() const { return parts.ui->INFO->label->text; }
    // The squares the refusal marks, in order.
    std::vector<Vec2i> Marked() const {
        std::vector<Vec2i> squares;
        for (const platform::Node* marker : parts.table->MARKER_refused.usedMarkers)
            squares.push_back(MarkerSquare(marker));
        std::sort(squares.begin(), squares.end(),
                  [](Vec2i a, Vec2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return squares;
    }
    // Black's cannon on top of a tower of three holds a file or rank to the board's edge.
    static std::vector<Spawn> CannonTower(Vec2i square) {
        return {{1, PAWN, square}, {1, PAWN, square}, {1, CANNON, square}};
    }

    static std::vector<Spawn> With(std::vector<Spawn> a, const std::vector<Spawn>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

  private:
    bool started_ = false;
};

TEST_F(RefusalInWindow, ATapOnASquareTheKingMayNotTakeSaysWhoAttacksIt) {
    Play(With({{0, KING, {0, 4}}, {1, KING, {8, 6}}}, CannonTower({8, 3})));
    Touch({0, 4});
    ASSERT_EQ(parts.table->selected, game->GetPiece(0, 4));
    Touch({0, 3});
    EXPECT_TRUE(game->Turns().empty());
    EXPECT_EQ(Info(), "The king would be attacked on D1 by <sprite=19> D9/3.");
    EXPECT_EQ(Marked(), (std::vector<Vec2i>{{0, 3}, {8, 3}}));
    // The marks go after a moment; the board is as it was, nothing selected.
    engine.Advance(Table::REFUSAL_SECONDS + 0.1);
    EXPECT_TRUE(parts.table->MARKER_refused.usedMarkers.empty());
    EXPECT_EQ(parts.table->selected, nullptr);
    // A legal square still plays.
    Touch({0, 4});
    Touch({1, 4});
    EXPECT_EQ(game->Turns().size(), 1u);
}

TEST_F(RefusalInWindow, APieceWithNoTurnSaysWhy) {
    struct Case {
        const char* what;
        std::vector<Spawn> formation;
        Vec2i tapped;
        std::string info;
    };
    const std::vector<Case> cases{
        {"a knight shielding its king from the cannon on C9",
         With({{0, KING, {0, 2}}, {1, KING, {8, 6}}, {0, KNIGHT, {3, 2}}}, CannonTower({8, 2})),
         {3, 2},
         "<sprite=7> C4/1 is pinned by <sprite=19> C9/3."},
        {"a knight that cannot answer the cannon's check",
         With({{0, KING, {0, 4}}, {1, KING, {8, 0}}, {0, KNIGHT, {2, 0}}}, CannonTower({5, 4})),
         {2, 0},
         "Your king is in check by <sprite=19> E6/3: answer it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.formation);
        Touch(c.tapped);
        EXPECT_EQ(parts.table->selected, nullptr);
        EXPECT_EQ(Info(), c.info);
        EXPECT_FALSE(Marked().empty());
    }
}

TEST_F(RefusalInWindow, AReserveKindThatCannotComeInSaysWhy) {
    // A black knight checks White's king by a leap: no drop answers it.
    Play({{0, KING, {0, 4}}, {1, KING, {8, 4}}, {1, KNIGHT, {2, 3}}}, true);
    PickReserve(0, PAWN);
    EXPECT_EQ(parts.table->selected, nullptr);
    EXPECT_EQ(Info(), "Your king is in check by <sprite=21> D3/1: answer it.");
    EXPECT_EQ(Marked(), (std::vector<Vec2i>{{2, 3}}));
}

TEST_F(RefusalInWindow, TheReasonIsInThePlayersLanguage) {
    Play(With({{0, KING, {0, 2}}, {1, KING, {8, 6}}, {0, KNIGHT, {3, 2}}}, CannonTower({8, 2})));
    Language::instance->LoadLanguage(5);  // Deutsch
    Touch({3, 2});
    EXPECT_EQ(Info(), "<sprite=7> C4/1 ist gefesselt durch <sprite=19> C9/3.");
}

}  // namespace
}  // namespace stackmate::test
