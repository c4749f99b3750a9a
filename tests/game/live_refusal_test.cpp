// The reasons only the live table gives (the General's pins, the uncover rule along a ray, the
// captain's placement, the kings' placement, practice's free placement), each checked against
// the live lists too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/live/live_position.h"
#include "rules/refusal.h"
#include "rules/rules_fixture.h"
#include "rules/turn_lines.h"

namespace stackmate {
namespace {

// A live position over the rules tests' edge table, built piece by piece.
struct EdgeLiveBoard {
    EdgeLiveBoard() {
        live.SetPatterns(&test::EdgeRules());
        live.pieces = &board;
        live.game_state = FREE_MOVES;
    }
    Piece* Put(PIECE_TYPE type, int owner, int x, int y) {
        owned.push_back(
            std::make_unique<Piece>(Piece{type, owner, static_cast<int>(owned.size())}));
        Piece* piece = owned.back().get();
        live.SetCell({x, y, live.GetTowerTier({x, y}) + 1}, piece);
        live.table.piecesCount[owner] += 1;
        if (type == KING) live.kings[owner] = piece;
        board.push_back(piece);
        return piece;
    }
    // The hand-over's recomputation, the side to move first.
    void Recompute(int side) {
        live.player = side;
        live.CalculateAttacksMatrix(side);
        live.CalculateAttacksMatrix(OtherPlayer(side));
    }
    // Whether the live lists hold the turn.
    bool Listed(const TurnQuery& turn) {
        auto has = [&turn](const std::vector<Vec2i>& squares) {
            const bool exclusions = std::count(squares.begin(), squares.end(), Vec2i{-1, -1}) > 0;
            return (std::find(squares.begin(), squares.end(), turn.to) != squares.end()) !=
                   exclusions;
        };
        if (turn.drop) {
            const Piece loose{turn.kind, turn.owner, -1};
            return turn.owner == live.player && live.CanSpawn(turn.owner) &&
                   has(live.CalculateSpawnPositions(&loose));
        }
        const Piece* piece = live.GetPiece(turn.from);
        return piece != nullptr && piece->owner == live.player && has(live.CalculateMoves(piece));
    }

    std::vector<std::unique_ptr<Piece>> owned;
    std::vector<Piece*> board;
    LivePosition live;
};

struct Case {
    std::string what;
    std::function<void(EdgeLiveBoard&)> build;  // puts the pieces and sets the phase and mode
    int side;
    TurnQuery turn;
    std::string expected;     // "legal" or the refusal's line
    bool listsKnowIt = true;  // the position's lists decide it (not the controller alone)
};

TEST(LiveRefusal, ReasonsOfTheLiveTableAgreeWithItsLists) {
    auto kings = [](EdgeLiveBoard& b) {
        b.Put(KING, 0, 0, 4);
        b.Put(KING, 1, 8, 4);
    };
    // White's General on top of a tower at (2, 4) leaps two ranks onto Black's king at (4, 4)
    // unless a piece stands on (3, 4): Black's lone cannon there may only take the General.
    auto generalPin = [](EdgeLiveBoard& b) {
        b.Put(KING, 0, 0, 0);
        b.Put(KING, 1, 4, 4);
        b.Put(PAWN, 0, 2, 4);
        b.Put(PAWN, 0, 2, 4);
        b.Put(GENERAL, 0, 2, 4);
        b.Put(CANNON, 1, 3, 4);
    };
    // A white knight on a black cannon whose file ray would reach White's king over empty
    // squares: the knight may leave only onto that ray.
    auto uncoveredRay = [](EdgeLiveBoard& b) {
        b.Put(KING, 0, 0, 4);
        b.Put(KING, 1, 8, 0);
        b.Put(CANNON, 1, 3, 4);
        b.Put(KNIGHT, 0, 3, 4);
    };
    auto placing = [](GAME_STATE phase, std::function<void(EdgeLiveBoard&)> pieces) {
        return [phase, pieces](EdgeLiveBoard& b) {
            pieces(b);
            b.live.game_state = phase;
        };
    };
    auto practice = [](EdgeLiveBoard& b) {
        b.Put(KING, 0, 0, 4);
        b.Put(KING, 1, 8, 4);
        b.Put(PAWN, 1, 4, 4);
        for (int i = 0; i < 3; ++i)
            b.Put(PAWN, 0, 2, 2);
        b.live.game_type = PRACTICE;
    };
    const std::vector<Case> cases{
        {"the pinned cannon leaves the General's way", generalPin, 1,
         TurnQuery::Move({3, 4}, {3, 0}), "illegal pinned by GENERAL 2 4 2"},
        {"the pinned cannon takes the General", generalPin, 1, TurnQuery::Move({3, 4}, {2, 4}),
         "legal"},
        {"the General's leap past a piece",
         [](EdgeLiveBoard& b) {
             b.Put(KING, 0, 0, 0);
             b.Put(KING, 1, 8, 8);
             b.Put(PAWN, 0, 2, 4);
             b.Put(PAWN, 0, 2, 4);
             b.Put(GENERAL, 0, 2, 4);
             b.Put(PAWN, 1, 3, 3);
         },
         0, TurnQuery::Move({2, 4}, {4, 3}), "illegal blocked by PAWN 3 3 0"},
        {"the knight keeps to the uncovered ray", uncoveredRay, 0, TurnQuery::Move({3, 4}, {2, 4}),
         "legal"},
        {"the knight leaves it", uncoveredRay, 0, TurnQuery::Move({3, 4}, {5, 5}),
         "illegal piece-below by CANNON 3 4 0"},
        {"a piece before the king", placing(PLACE_KINGS, [](EdgeLiveBoard&) {}), 1,
         TurnQuery::Drop(PAWN, 1, {7, 4}), "illegal placement", false},
        {"a captain on a knight that would reach the enemy king",
         placing(PLACE_PIECES,
                 [](EdgeLiveBoard& b) {
                     b.Put(KING, 0, 0, 4);
                     b.Put(KING, 1, 4, 4);
                     b.Put(KNIGHT, 0, 2, 3);
                 }),
         0, TurnQuery::Drop(CAPTAIN, 0, {2, 3}), "illegal drop-gives-check by KING 4 4 0"},
        {"a captain whose own step lands on the enemy king",
         placing(PLACE_PIECES,
                 [](EdgeLiveBoard& b) {
                     b.Put(KING, 0, 0, 4);
                     b.Put(KING, 1, 3, 3);
                 }),
         0, TurnQuery::Drop(CAPTAIN, 0, {2, 2}), "illegal drop-gives-check by KING 3 3 0"},
        {"a captain beside it",
         placing(PLACE_PIECES,
                 [](EdgeLiveBoard& b) {
                     b.Put(KING, 0, 0, 4);
                     b.Put(KING, 1, 3, 3);
                 }),
         0, TurnQuery::Drop(CAPTAIN, 0, {2, 3}), "legal"},
        {"a captain on an enemy piece",
         placing(PLACE_PIECES,
                 [](EdgeLiveBoard& b) {
                     b.Put(KING, 0, 0, 4);
                     b.Put(KING, 1, 8, 4);
                     b.Put(PAWN, 1, 2, 6);
                 }),
         0, TurnQuery::Drop(CAPTAIN, 0, {2, 6}), "illegal onto-enemy by PAWN 2 6 0"},
        {"practice: onto a king", practice, 0, TurnQuery::Drop(SPY, 0, {8, 4}),
         "illegal onto-king by KING 8 4 0"},
        {"practice: onto a full tower", practice, 0, TurnQuery::Drop(SPY, 0, {2, 2}),
         "illegal tower-full at 2 2 2"},
        {"practice: a fortress onto a piece", practice, 0, TurnQuery::Drop(FORTRESS, 0, {4, 4}),
         "illegal fortress-not-on-ground by PAWN 4 4 0"},
        {"practice: anywhere else, on an enemy piece too", practice, 0,
         TurnQuery::Drop(SPY, 0, {4, 4}), "legal"},
        {"a drop from the reserve of the side not to move", kings, 0,
         TurnQuery::Drop(SPY, 1, {5, 5}), "illegal not-your-turn"},
    };
    for (const Case& c : cases) {
        EdgeLiveBoard b;
        c.build(b);
        b.Recompute(c.side);
        RefusalContext context;
        context.side = c.side;
        context.phase = b.live.game_state;
        context.mode = b.live.game_type;
        context.inReserve = c.turn.drop ? 1 : 0;
        const Refusal refusal = ExplainRefusal(b.live, context, c.turn);
        EXPECT_EQ(refusal.Refused() ? RefusalLine(refusal) : "legal", c.expected) << c.what;
        if (c.listsKnowIt) {
            EXPECT_EQ(b.Listed(c.turn), !refusal.Refused()) << c.what;
        }
    }
}

}  // namespace
}  // namespace stackmate
