// The controller's one test of a turn entered now (GameManager::IsLegalNow), as the referee and
// the opponent's turns ask it through PlayLegalTurn: it accepts exactly the live listing's turns.
#include "online/remote_turn.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "game/game_manager.h"
#include "game/live_legal.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

// An eight-step king, rook-like cannons, knights and a forward pawn; upper tiers add the lower.
PatternTable SmallPatterns() {
    PatternTable t{};
    t[KING].moves[0].pos = {{1, 0, 0},  {1, 1, 0},  {1, -1, 0}, {0, 1, 0},
                            {0, -1, 0}, {-1, 0, 0}, {-1, 1, 0}, {-1, -1, 0}};
    t[CANNON].moves[0].pos = {{1, 0, 8}, {-1, 0, 8}, {0, 1, 8}, {0, -1, 8}};
    t[KNIGHT].moves[0].pos = {{2, 1, 0}, {2, -1, 0}, {-2, 1, 0}, {-2, -1, 0},
                              {1, 2, 0}, {1, -2, 0}, {-1, 2, 0}, {-1, -2, 0}};
    t[PAWN].moves[0].pos = {{1, 0, 0}};
    for (auto& row : t)
        for (auto& tier : row.moves)
            tier.additive = true;
    return t;
}

// Side 0 to move: a pawn buried under a knight, a cannon, and reserve pieces on both sides;
// `check` puts a black cannon on the white king's file.
LiveLegalPosition MakePosition(bool check) {
    using P = LiveLegalPosition::PieceAt;
    LiveLegalPosition position;
    position.patterns = SmallPatterns();
    position.side = 0;
    position.pieces = {P{KING, 0, 0, 4, 0},
                       P{KING, 1, 8, 4, 0},
                       P{PAWN, 0, 2, 2, 0},
                       P{KNIGHT, 0, 2, 2, 1},
                       P{CANNON, 0, 1, 0, 0},
                       P{KNIGHT, 1, 6, 3, 0},
                       P{CANNON, 1, check ? 5 : 7, check ? 4 : 8, 0}};
    position.reserve[0][PAWN] = 1;
    position.reserve[0][KNIGHT] = 1;
    position.reserve[1][PAWN] = 1;
    return position;
}

using Turn = std::tuple<bool, int, int, int, int, int>;  // drop, kind or from x, from y, to x, to y

// The turns of the live listing ("move FX FY FT TX TY TT", "drop KIND X Y T").
std::set<Turn> ListedTurns(const LiveLegalPosition& position) {
    std::set<Turn> turns;
    for (const std::string& line : LiveLegalTurnLines(position)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "move") {
            int fx, fy, ft, tx, ty;
            in >> fx >> fy >> ft >> tx >> ty;
            turns.insert({false, fx, fy, 0, tx, ty});
        } else if (word == "drop") {
            std::string kind;
            int x, y;
            in >> kind >> x >> y;
            for (int k = 0; k < RESERVE_KINDS; ++k)
                if (kind == PieceTypeName(static_cast<PIECE_TYPE>(k)))
                    turns.insert({true, k, 0, 0, x, y});
        }
    }
    return turns;
}

class RemoteTurn : public test::HeadlessTest {};

TEST_F(RemoteTurn, TheOneLegalityTestAcceptsExactlyTheListedTurns) {
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "in check" : "quiet");
        const LiveLegalPosition position = MakePosition(check);
        const std::set<Turn> listed = ListedTurns(position);
        ASSERT_FALSE(listed.empty());
        GameManager game(GameManager::Standalone{});
        game.SetUpPosition(position);

        std::set<Turn> accepted;
        for (int x = 0; x < STANDARD_TILES; ++x)
            for (int y = 0; y < STANDARD_TILES; ++y) {
                for (int fx = 0; fx < STANDARD_TILES; ++fx)
                    for (int fy = 0; fy < STANDARD_TILES; ++fy)
                        if (game.IsLegalNow(game.GetPiece({fx, fy}), {x, y}))
                            accepted.insert({false, fx, fy, 0, x, y});
                for (int kind = PAWN; kind < RESERVE_KINDS; ++kind) {
                    const auto& queue = game.Reserve(0).unassigned[kind];
                    if (!queue.empty() && game.IsLegalNow(queue.front(), {x, y}))
                        accepted.insert({true, kind, 0, 0, x, y});
                }
            }
        EXPECT_EQ(accepted, listed);
        // Never a buried piece, a piece of the other side or a piece out of the game.
        EXPECT_FALSE(game.IsLegalNow(game.GetStack({2, 2}).front(), {3, 2}));
        EXPECT_FALSE(game.IsLegalNow(game.GetPiece({6, 3}), {4, 4}));
        EXPECT_FALSE(game.IsLegalNow(game.Reserve(1).unassigned[PAWN].front(), {6, 0}));
        EXPECT_FALSE(game.IsLegalNow(nullptr, {3, 3}));
    }
}

TEST_F(RemoteTurn, APlayedTurnIsMadeAndARefusedOneChangesNothing) {
    struct Case {
        const char* what;
        TurnPayload turn;
        bool accepted;
    };
    const Case cases[] = {
        {"a listed move", {false, 0, {1, 0}, {1, 5}}, true},
        {"a listed drop", {true, KNIGHT, {}, {0, 0}}, true},
        {"a move the piece cannot make", {false, 0, {1, 0}, {2, 1}}, false},
        {"a move from an empty square", {false, 0, {4, 4}, {4, 5}}, false},
        {"a move of the other side", {false, 0, {6, 3}, {4, 4}}, false},
        {"a drop of a kind not in the reserve", {true, SPY, {}, {0, 0}}, false},
        {"a drop of the king in the free moves", {true, KING, {}, {0, 0}}, false},
        {"a drop of a kind beyond the reserve", {true, RESERVE_KINDS, {}, {0, 0}}, false},
        {"a drop onto a king", {true, PAWN, {}, {8, 4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager game(GameManager::Standalone{});
        game.SetUpPosition(MakePosition(false));
        const int reserve = game.Reserve(0).PiecesLeft();
        EXPECT_EQ(PlayLegalTurn(game, c.turn), c.accepted);
        EXPECT_EQ(game.Turns().size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(game.Reserve(0).PiecesLeft(), reserve - (c.accepted && c.turn.drop ? 1 : 0));
        EXPECT_EQ(game.Player(), c.accepted ? 1 : 0);
    }
}

}  // namespace
}  // namespace stackmate
