/*
 * Lists the legal turns of one position twice, through the live rules and through the board-copy
 * rules, as text lines of the same format, and compares the two sets in both directions. Both
 * forms get the same pattern table, so a difference comes from the rules and not from the data. A
 * table of positions states which lines each form may have alone. A second test then pins the
 * moves the live form keeps where the copy form allows more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "game/live_legal.h"
#include "rules/board_view.h"
#include "rules/rules_constants.h"

namespace stackmate {
namespace {

// A small pattern table: an eight-step king, a rook-like cannon, a knight, a forward pawn and a
// general whose tier-2 leap of two ranks can be blocked; every upper tier adds the one below.
PatternTable TestPatterns() {
    // A step is {ranks forward, files sideways, slide}: 8 lets the cannon run along its line,
    // while 0 makes a single step. Forward is +x for side 0 and turns round for side 1, which is
    // how the General at 2,4 leaps to the king at 0,4.
    PatternTable t{};
    t[KING].moves[0].pos = {{1, 0, 0},  {1, 1, 0},  {1, -1, 0}, {0, 1, 0},
                            {0, -1, 0}, {-1, 0, 0}, {-1, 1, 0}, {-1, -1, 0}};
    t[CANNON].moves[0].pos = {{1, 0, 8}, {-1, 0, 8}, {0, 1, 8}, {0, -1, 8}};
    t[KNIGHT].moves[0].pos = {{2, 1, 0}, {2, -1, 0}, {-2, 1, 0}, {-2, -1, 0},
                              {1, 2, 0}, {1, -2, 0}, {-1, 2, 0}, {-1, -2, 0}};
    t[PAWN].moves[0].pos = {{1, 0, 0}};
    t[GENERAL].moves[0].pos = {{1, 0, 0}};
    t[GENERAL].moves[2].pos = {{2, 0, 0}};
    for (auto& row : t)
        for (int tier = 0; tier < 3; ++tier)
            row.moves[tier].additive = true;
    return t;
}

using Lines = std::set<std::string>;

// The same position through the board-copy form, in the same line format.
Lines CopyFormLines(const LiveLegalPosition& position) {
    // Owns the pieces, since the table and the reserves take raw pointers; declared before the
    // view so that it outlives it.
    std::vector<std::unique_ptr<Piece>> owned;
    auto make = [&owned](int type, int owner) {
        owned.push_back(std::make_unique<Piece>());
        owned.back()->type = static_cast<PIECE_TYPE>(type);
        owned.back()->owner = owner;
        return owned.back().get();
    };
    const RulePatterns rules(position.patterns);
    BoardView view(FormatTiles(position.formatType), position.formatType, &rules);
    for (const auto& p : position.pieces)
        view.table.AddPiece(make(p.type, p.owner), p.x, p.y, p.tier);
    for (int side = 0; side < 2; ++side)
        for (int kind = 1; kind < 13; ++kind)
            for (int n = 0; n < position.reserve[side][kind]; ++n)
                view.spawnablePieces[side].Add(make(kind, side));
    // Derives the movable pieces and attack counts read below, so every piece and reserve has to
    // be in place first.
    view.UpdateBoardStats();

    const int side = position.side;
    const Board& board = view.table;
    Lines lines;
    for (const Vec2i from : view.movablePieces[side])
        for (const Vec2i to : view.GetPieceMoves(from)) {
            const auto [top, topTier] = board.GetPieceWithTier(to.x, to.y);
            // The tier the piece ends on: 0 on an empty square, the enemy top's own tier when it
            // is taken, one higher when stacking on an own piece. Taking a General on tier 2
            // therefore gives 2.
            const int landing = top == nullptr ? 0 : top->owner != side ? topTier : topTier + 1;
            lines.insert("move " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                         std::to_string(board.GetTowerTier(from.x, from.y)) + " " +
                         std::to_string(to.x) + " " + std::to_string(to.y) + " " +
                         std::to_string(landing));
        }
    // A side at the piece limit gets no drop lines, whatever its reserve holds. A drop lands one
    // above the tower's top, and an empty square counts as tier -1, so it gives 0.
    if (board.piecesCount[side] < MAX_PLACED_PIECES)
        for (const Piece* piece : view.spawnablePieces[side].GetTypesList())
            for (const Vec2i s : view.CalculateSpawnPositions(piece, false))
                lines.insert("drop " + std::string(PieceTypeName(piece->type)) + " " +
                             std::to_string(s.x) + " " + std::to_string(s.y) + " " +
                             std::to_string(board.GetTowerTier(s.x, s.y) + 1));
    const Vec2i king = board.kingPos[side];
    // The number of enemy attacks on the king is a line too, so the forms must also agree on
    // check.
    lines.insert("check " +
                 std::to_string(view.attacks[OtherPlayer(side)][king.x][king.y].attacks));
    return lines;
}

Lines LiveFormLines(const LiveLegalPosition& position) {
    const std::vector<std::string> lines = LiveLegalTurnLines(position);
    EXPECT_FALSE(lines.empty());
    Lines result;
    for (const std::string& line : lines)
        if (line.rfind("total ", 0) != 0) result.insert(line);  // the totals differ with the lines
    return result;
}

// The lines of a that b lacks. set_difference needs sorted input, which std::set provides.
Lines Minus(const Lines& a, const Lines& b) {
    Lines d;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(d, d.end()));
    return d;
}

TEST(LiveLegalTurnLines, AgreesWithTheCopyFormExceptWhereTheLiveRulesAreFiner) {
    using P = LiveLegalPosition::PieceAt;
    struct Case {
        const char* what;
        int formatType;
        std::vector<P> pieces;
        int reserveKnights;  // side 0's reserve
        // Lines that only the live form gives; the comparison with them is exact in every case.
        Lines onlyLive;
        Lines onlyCopy;              // exact, unless onlyCopyPrefix is set
        std::string onlyCopyPrefix;  // every copy-only line starts so, and there is one
    };
    // In the second and third cases the own cannon covers an enemy cannon that faces the king, so
    // leaving the tower opens the ray. In the revised-rules case the king steps off the cannon at
    // 0,4: the squares 0,3, 0,5 and 1,4 lie on its lines and only the copy form offers them, while
    // both allow the diagonals. In the last case a knight dropped on 2,3 or 2,5 would attack the
    // king at 4,4, and only the live form lists those drops.
    const std::vector<Case> cases = {
        {"plain position with drops",
         0,
         {{KING, 0, 0, 0, 0},
          {KING, 1, 8, 8, 0},
          {CANNON, 0, 3, 3, 0},
          {KNIGHT, 1, 6, 6, 0},
          {PAWN, 0, 1, 1, 0},
          {PAWN, 0, 1, 1, 1}},
         1,
         {},
         {},
         ""},
        {"a piece on an enemy ray that reaches the king over empty squares",
         0,
         {{KING, 0, 0, 4, 0}, {KING, 1, 8, 0, 0}, {CANNON, 1, 4, 4, 0}, {CANNON, 0, 4, 4, 1}},
         0,
         {},
         {},
         "move 4 4 1 "},
        {"a piece on an enemy piece next to the king",
         0,
         {{KING, 0, 0, 4, 0}, {KING, 1, 8, 0, 0}, {CANNON, 1, 1, 4, 0}, {CANNON, 0, 1, 4, 1}},
         0,
         {},
         {},
         "move 1 4 1 "},
        {"a lone piece blocking a General's leap at the king",
         0,
         {{KING, 0, 0, 4, 0},
          {KING, 1, 8, 0, 0},
          {CANNON, 0, 1, 4, 0},
          {PAWN, 1, 2, 4, 0},
          {PAWN, 1, 2, 4, 1},
          {GENERAL, 1, 2, 4, 2}},
         0,
         {},
         {},
         "move 1 4 0 "},
        {"revised rules: the king stands on an enemy cannon",
         2,
         {{KING, 0, 0, 4, 1}, {CANNON, 1, 0, 4, 0}, {KING, 1, 8, 0, 0}},
         0,
         {},
         {"move 0 4 1 0 3 0", "move 0 4 1 0 5 0", "move 0 4 1 1 4 0"},
         ""},
        {"drops that would give check",
         0,
         {{KING, 0, 0, 0, 0}, {KING, 1, 4, 4, 0}},
         1,
         {"drop KNIGHT 2 3 0", "drop KNIGHT 2 5 0"},
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveLegalPosition position;
        position.patterns = TestPatterns();
        position.formatType = c.formatType;
        position.side = 0;
        position.pieces = c.pieces;
        position.reserve[0][KNIGHT] = c.reserveKnights;
        const Lines live = LiveFormLines(position);
        const Lines copy = CopyFormLines(position);
        EXPECT_EQ(Minus(live, copy), c.onlyLive);
        const Lines onlyCopy = Minus(copy, live);
        if (c.onlyCopyPrefix.empty()) {
            EXPECT_EQ(onlyCopy, c.onlyCopy);
        } else {
            // Without this the loop below would pass on an empty difference and prove nothing.
            EXPECT_FALSE(onlyCopy.empty());
            for (const std::string& line : onlyCopy)
                EXPECT_EQ(line.rfind(c.onlyCopyPrefix, 0), 0u) << line;
        }
    }
}

// On the live table the uncovering piece may still block the uncovered ray, and the piece that
// blocks a General may still take it.
TEST(LiveLegalTurnLines, FinerRulesLeaveTheBlockingMoves) {
    // The enemy cannon at 4,4 faces the king at 0,4 over the empty squares 1,4 to 3,4. The cannon
    // on top may leave only for one of these three, where it blocks the ray again.
    LiveLegalPosition ray;
    ray.patterns = TestPatterns();
    ray.pieces = {
        {KING, 0, 0, 4, 0}, {KING, 1, 8, 0, 0}, {CANNON, 1, 4, 4, 0}, {CANNON, 0, 4, 4, 1}};
    const Lines rayLines = LiveFormLines(ray);
    for (const char* line : {"move 4 4 1 1 4 0", "move 4 4 1 2 4 0", "move 4 4 1 3 4 0"})
        EXPECT_EQ(rayLines.count(line), 1u) << line;
    // The count rules out further moves of that cannon, such as sideways or away from the king.
    EXPECT_EQ(std::count_if(rayLines.begin(), rayLines.end(),
                            [](const std::string& l) { return l.rfind("move 4 4 1 ", 0) == 0; }),
              3);

    // Only the pieces change; the patterns stay those of the first position. The cannon at 1,4
    // stands in the middle of the leap from 2,4 to 0,4, so a step sideways would let the General
    // reach the king. Taking the General is the one move left, and it lands on tier 2 in its
    // place.
    LiveLegalPosition general = ray;
    general.pieces = {{KING, 0, 0, 4, 0}, {KING, 1, 8, 0, 0}, {CANNON, 0, 1, 4, 0},
                      {PAWN, 1, 2, 4, 0}, {PAWN, 1, 2, 4, 1}, {GENERAL, 1, 2, 4, 2}};
    const Lines generalLines = LiveFormLines(general);
    EXPECT_EQ(std::count_if(generalLines.begin(), generalLines.end(),
                            [](const std::string& l) { return l.rfind("move 1 4 0 ", 0) == 0; }),
              1);
    EXPECT_EQ(generalLines.count("move 1 4 0 2 4 2"), 1u) << "taking the General on its tower";
}

}  // namespace
}  // namespace stackmate
