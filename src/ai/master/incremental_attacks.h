#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/board_view.h"
#include "rules/position.h"
#include "rules/restrictions.h"
#include "rules/rules_constants.h"
#include "rules/vec.h"

namespace stackmate::master {

// The attack matrix of a board copy kept current by walking again only the pieces a turn can
// affect: the tops of the squares whose towers changed, every top piece whose last walk depends
// on what stands on one of them (a square a ray ran on from, a General's blocking square), and,
// where a king arrived or left, every top piece whose walk reached or stopped at that square. A
// square beyond the one that stopped a ray, or one a single step lands on, cannot change the
// walk otherwise. Each top piece's
// share of the matrix is kept (the cells it reaches with their direction codes, its check lines
// and General records, its reach), so a piece's old share is taken away and its new one added.
// The result is the same matrix, check lines, General records and reach lists, in the same
// order, as the board copy's own CalculateAttacksMatrix; Rebuild empties the stored moves. The
// cells' piece lists are left as they are: the caller empties them before a move derivation fills
// them. The board copy's captured tops are kept current too, so that its moves can be derived
// without reading every tower again.
class IncrementalAttacks {
  public:
    // Walks every top piece of `view` and makes its matrix current.
    void Rebuild(BoardView& view);
    // Notes a square whose tower changed since the last Rebuild or Update.
    void Touch(Vec2i square) { pending_.set(Index(square)); }
    // Makes the matrix of `view` current with its table: the counts, directions and every top
    // piece's reach list; the check lines, General records and the order of the reach lists wait
    // for Publish.
    void Update(BoardView& view);
    // The check lines, General records and reach keys of `view` from the shares, square by
    // square in the board copy's own order. Nothing to do when nothing changed since the last.
    void Publish(BoardView& view);
    // Only the check lines and General records (what a derivation of one side's moves reads
    // besides the reach lists, which are stored as the pieces are walked).
    void PublishLines(BoardView& view);
    // Calls visit(square) for the squares of `side`'s tops in the board copy's order (x-major,
    // then y); with `reachingEnemy`, only those whose reach holds an enemy top (the only ones
    // with captures).
    template <class Visit>
    void ForEachSquareOf(int side, bool reachingEnemy, Visit&& visit) const {
        const Mask& enemyTops = tops_[OtherPlayer(side)];
        tops_[side].ForEach([&](size_t b) {
            if (!reachingEnemy || reachMasks_[b].Meets(enemyTops)) visit(SquareMask::Square(b));
        });
    }
    // Per player, the squares its top pieces reach, summed over their reach lists (as of the
    // last Update).
    const std::array<int, 2>& ReachTotals() const { return reachTotals_; }

  private:
    using Mask = SquareMask;
    struct CellShare {
        Vec2i square;
        uint8_t directions = 0;
        uint8_t attacks = 0;
    };
    // One top piece's share of the matrix.
    struct Share {
        const Piece* piece = nullptr;
        int tier = -1;
        std::vector<CellShare> cells;
        int reach = 0;                                         // the length of its reach list
        std::vector<Restrictions> checkLines, generalRecords;  // against the enemy
        // Its reach is kept in the board copy's reach list of its square.
    };

    static size_t Index(Vec2i s) { return SquareMask::Index(s); }
    void PrepareScratch(const BoardView& view);
    // Walks the top piece of `square` again into `share` and adds the new share to the matrix
    // (whose old share the caller has taken away).
    void Walk(BoardView& view, Vec2i square, Share& share);
    // Takes `share` out of the matrix.
    void Remove(BoardView& view, const Share& share);
    // Adds one cell of a share of `owner` to the matrix (`sign` 1) or takes it away (-1).
    void AddCell(BoardView& view, int owner, const CellShare& c, int sign);
    // Moves the share of square `index` from the watchers of `oldTops` to those of its new read.
    void WatchTops(size_t index, const Mask& oldTops);
    Position scratch_{RuleForm::BOARD_COPY, MAX_TILES, 0, nullptr};
    std::array<std::array<Share, MAX_TILES>, MAX_TILES> shares_{};
    // Per player, square and direction bit: how many shares set it.
    std::array<std::array<std::array<std::array<uint16_t, 8>, MAX_TILES>, MAX_TILES>, 2>
        directionCounts_{};
    std::array<int, 2> reachTotals_{};
    std::array<Mask, 2> tops_;  // per player, the squares whose share has its piece
    Mask withLines_;            // the squares whose share has check lines or General records
    Mask pending_;
    bool published_ = false, linesPublished_ = false;
    // Per square, what the last walk of its share read (kept apart from the shares, so that
    // finding the shares a king's turn affects reads one small array).
    std::array<Position::WalkReads, MAX_TILES * MAX_TILES> reads_{};
    // Per square, the squares of the shares whose last walk depends on its occupant (few: the
    // rays and the General's blocked steps; most steps land whatever stands there).
    std::array<Mask, MAX_TILES * MAX_TILES> topWatchers_{};
    std::array<Mask, MAX_TILES * MAX_TILES> reachMasks_{};  // per square, its share's reach
    std::array<Vec2i, 2> kings_{};  // the kings' squares as of the last Update
};

}  // namespace stackmate::master
