#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/board_view.h"
#include "rules/pattern_file.h"

namespace stackmate::test {

// A piece record of that kind and owner.
inline Piece MakePiece(PIECE_TYPE type, int owner) {
    Piece p;
    p.type = type;
    p.owner = owner;
    return p;
}

// The rules tests' own pattern table (tests/data/patterns/edge.txt), loaded once.
inline const RulePatterns& EdgeRules();
inline const PatternTable& EdgePatterns() {
    static const PatternTable table = [] {
        PatternTable t;
        std::string error;
        const bool ok =
            LoadPatternTable(std::string(STACKMATE_TEST_DATA_DIR) + "/patterns/edge.txt", t, error);
        EXPECT_TRUE(ok) << error;
        return t;
    }();
    return table;
}

// The edge table compiled, for the board copies of the rules tests.
inline const RulePatterns& EdgeRules() {
    static const RulePatterns rules(EdgePatterns());
    return rules;
}

inline std::vector<Vec2i> Sorted(std::vector<Vec2i> squares) {
    std::sort(squares.begin(), squares.end(),
              [](Vec2i a, Vec2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return squares;
}

inline bool Has(const std::vector<Vec2i>& squares, Vec2i s) {
    return std::find(squares.begin(), squares.end(), s) != squares.end();
}

// A board copy built piece by piece over the edge table; pieces are stacked onto the tower.
class RulesTest : public ::testing::Test {
  protected:
    void NewView(int tiles, int format) { view = BoardView(tiles, format, &EdgeRules()); }

    Piece* Make(PIECE_TYPE type, int owner) {
        owned.push_back(std::make_unique<Piece>());
        Piece* p = owned.back().get();
        p->type = type;
        p->owner = owner;
        p->id = static_cast<int>(owned.size());
        return p;
    }
    // Puts a new piece on top of (x, y).
    Piece* Put(PIECE_TYPE type, int owner, int x, int y) {
        Piece* p = Make(type, owner);
        EXPECT_TRUE(view.table.AddPiece(p, x, y, view.table.GetTowerTier(x, y) + 1));
        return p;
    }
    // The stored moves of the top piece on (x, y), after a full recomputation.
    std::vector<Vec2i> MovesOf(int x, int y) {
        view.UpdateBoardStats();
        return Sorted(view.GetPieceMoves({x, y}));
    }

    std::vector<std::unique_ptr<Piece>> owned;
    BoardView view{9, 0, &EdgeRules()};
};

}  // namespace stackmate::test
