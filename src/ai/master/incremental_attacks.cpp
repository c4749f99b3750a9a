/*
 * Keeps a view's attack matrix current by storing what each square's top piece contributes and
 * redoing only the contributions that a change can affect. Rebuild walks the whole board once;
 * after that, Update takes the squares marked in pending_, removes the old shares of the affected
 * pieces and walks them again. A walk runs on a scratch copy of the table and records which
 * squares it depended on, which is how the next Update finds its pieces. The matrix is current
 * after Update, but the attack lists and check lines are current only after Publish.
 */
#include "ai/master/incremental_attacks.h"

#include "rules/patterns.h"

namespace stackmate::master {

void IncrementalAttacks::PrepareScratch(const BoardView& view) {
    scratch_.table = view.table;
    scratch_.formatType = view.formatType;
    scratch_.SetPatterns(&view.Rules());
    scratch_.CaptureTops();
}

void IncrementalAttacks::Walk(BoardView& view, Vec2i square, Share& share) {
    share.piece = nullptr;
    share.tier = -1;
    share.cells.clear();
    share.reach = 0;
    share.checkLines.clear();
    share.generalRecords.clear();
    const Board& board = view.table;
    const auto [piece, tier] = board.GetPieceWithTier(square.x, square.y);
    const size_t index = Index(square);
    // The old tops are saved before the record is cleared, because WatchTops needs both sets to
    // correct the reverse index.
    const Mask oldTops = reads_[index].tops;
    reads_[index] = {};
    reachMasks_[index].reset();
    tops_[0].reset(index);
    tops_[1].reset(index);
    if (piece != nullptr) tops_[piece->owner].set(index);
    withLines_.reset(index);
    if (piece == nullptr) {
        // The record is now blank, so this takes the emptied square off every watch list it was
        // on.
        WatchTops(index, oldTops);
        return;
    }
    share.piece = piece;
    share.tier = tier;
    const int owner = piece->owner;
    const int enemy = OtherPlayer(owner);

    std::vector<Vec2i>& reach = view.piecesAttacks.Stage(square);
    scratch_.AddAttacks(piece, piece->type, square.x, square.y, tier, &reach, &reads_[index]);
    WatchTops(index, oldTops);
    share.reach = static_cast<int>(reach.size());
    Position::AttackLayer& layer = scratch_.attacks[owner];
    Mask reachMask;  // gathered in registers, stored once
    for (const Vec2i n : reach) {
        reachMask.set(Index(n));
        Attack& cell = layer[n.x][n.y];
        if (cell.attacks == 0) continue;  // a square reached twice is taken once
        const CellShare c{n, cell.directions, static_cast<uint8_t>(cell.attacks)};
        share.cells.push_back(c);
        AddCell(view, owner, c, 1);  // the new share enters the matrix as it is read
        // The scratch layer has to be all zero again after each walk: the next walk would
        // otherwise count these attacks as its own, and Rebuild does not clear the layer.
        cell.directions = 0;
        cell.attacks = 0;
    }
    reachMasks_[index] = reachMask;
    reachTotals_[owner] += share.reach;
    share.checkLines.swap(scratch_.chessZones[enemy]);
    scratch_.chessZones[enemy].clear();
    share.generalRecords.swap(scratch_.GeneralBugs[enemy]);
    scratch_.GeneralBugs[enemy].clear();
    if (!share.checkLines.empty() || !share.generalRecords.empty()) withLines_.set(index);
}

void IncrementalAttacks::WatchTops(size_t index, const Mask& oldTops) {
    // Only squares in one of the two sets need a change: with old tops 3 and 7 and new tops 7 and
    // 9, the watcher is cleared at 3, set at 9 and left alone at 7.
    const Mask& tops = reads_[index].tops;
    (oldTops ^ tops).ForEach([&](size_t b) { topWatchers_[b].set(index, tops.test(b)); });
}

void IncrementalAttacks::AddCell(BoardView& view, int owner, const CellShare& c, int sign) {
    Attack& cell = view.attacks[owner][c.square.x][c.square.y];
    cell.attacks += sign * c.attacks;
    if (c.directions == 0) return;
    auto& counts = directionCounts_[owner][c.square.x][c.square.y];
    // Each pass handles the lowest set bit and then drops it, so directions 0110 visits bits 1 and
    // 2. If two shares set bit 2, removing one leaves a count of 1 and the bit stays; removing the
    // other clears it.
    for (unsigned bits = c.directions; bits != 0; bits &= bits - 1) {
        const int bit = __builtin_ctz(bits);
        counts[bit] = static_cast<uint16_t>(counts[bit] + sign);
        // A bit is set while some share sets it.
        if (counts[bit] == 0)
            cell.directions = static_cast<uint8_t>(cell.directions & ~(1u << bit));
        else
            cell.directions = static_cast<uint8_t>(cell.directions | (1u << bit));
    }
}

// Undoes exactly what Walk added, so the share must be unchanged since then. The owner is read
// through the piece, which therefore must still exist and belong to the same side.
void IncrementalAttacks::Remove(BoardView& view, const Share& share) {
    const int owner = share.piece->owner;
    reachTotals_[owner] -= share.reach;
    for (const CellShare& c : share.cells)
        AddCell(view, owner, c, -1);
}

void IncrementalAttacks::Rebuild(BoardView& view) {
    // The matrix and the direction counts must both start from zero, since Walk only adds to them.
    view.ResetAttacks();
    directionCounts_ = {};
    reachTotals_ = {};
    tops_ = {};
    withLines_.reset();
    reads_ = {};
    topWatchers_ = {};
    reachMasks_ = {};
    kings_ = view.table.kingPos;
    PrepareScratch(view);
    view.CaptureTops();
    for (int x = 0; x < MAX_TILES; ++x)
        for (int y = 0; y < MAX_TILES; ++y) {
            Share& share = shares_[x][y];
            if (x >= view.table.tiles || y >= view.table.tiles) {
                // A null piece outside the board makes sure Update never removes a share that was
                // not walked.
                share.piece = nullptr;
                continue;
            }
            Walk(view, {x, y}, share);
        }
    pending_.reset();
    published_ = linesPublished_ = false;
    view.piecesMoves.Clear();
    Publish(view);
}

void IncrementalAttacks::Update(BoardView& view) {
    // The scratch copy and the tops follow the table square by square: only the touched
    // towers changed. The pieces to walk again are those on the touched squares, those whose
    // last walk depends on what stands on one, and where a king arrived or left, those whose
    // walk met that square.
    const std::array<Vec2i, 2>& kings = view.table.kingPos;
    scratch_.table.kingPos = kings;
    scratch_.table.piecesCount = view.table.piecesCount;
    Mask kingSquares;  // touched squares a king came to or left
    // This loop must finish before any walk starts: a walk reads other squares too, and would meet
    // a mix of old and new towers. kings_ still holds the previous king squares here and is
    // replaced only afterwards.
    pending_.ForEach([&](size_t b) {
        const Vec2i s = SquareMask::Square(b);
        scratch_.table.table[s.x][s.y] = view.table.table[s.x][s.y];
        scratch_.CaptureTop(s);
        view.CaptureTop(s);
        if (s == kings[0] || s == kings[1] || s == kings_[0] || s == kings_[1]) kingSquares.set(b);
    });
    kings_ = kings;
    Mask dirty = pending_;
    pending_.ForEach([&](size_t b) { dirty |= topWatchers_[b]; });
    if (kingSquares.any())
        (tops_[0] | tops_[1]).ForEach([&](size_t b) {
            if (reads_[b].seen.Meets(kingSquares)) dirty.set(b);
        });
    dirty.ForEach([&](size_t b) {
        const Vec2i s = SquareMask::Square(b);
        Share& share = shares_[s.x][s.y];
        // The old share has to leave the matrix first, because Walk clears it and fills it anew.
        if (share.piece != nullptr) Remove(view, share);
        Walk(view, s, share);
    });
    if (dirty.any()) published_ = linesPublished_ = false;
    pending_.reset();
}

void IncrementalAttacks::PublishLines(BoardView& view) {
    // The lines have a flag of their own, so they can be published without the attack lists, and a
    // second call with no change in between costs nothing.
    if (linesPublished_) return;
    linesPublished_ = true;
    for (int side = 0; side < 2; ++side) {
        view.chessZones[side].clear();
        view.GeneralBugs[side].clear();
    }
    // Square by square in the board copy's order (the index runs rank by rank).
    withLines_.ForEach([&](size_t b) {
        // withLines_ is set only for squares with a top piece, so share.piece is not null here.
        // The lines are filed under the side they threaten, as in the scratch position.
        const Share& share = shares_[b / MAX_TILES][b % MAX_TILES];
        const int enemy = OtherPlayer(share.piece->owner);
        view.chessZones[enemy].insert(view.chessZones[enemy].end(), share.checkLines.begin(),
                                      share.checkLines.end());
        view.GeneralBugs[enemy].insert(view.GeneralBugs[enemy].end(), share.generalRecords.begin(),
                                       share.generalRecords.end());
    });
}

void IncrementalAttacks::Publish(BoardView& view) {
    PublishLines(view);
    if (published_) return;
    published_ = true;
    // Walk only staged its lists. The visible set is cleared and every top piece's square
    // committed, including those not walked since the last time, whose earlier list still holds;
    // squares that lost their piece drop out.
    view.piecesAttacks.Clear();
    (tops_[0] | tops_[1]).ForEach([&](size_t b) {
        view.piecesAttacks.Commit(SquareMask::Square(b));
    });
}

}  // namespace stackmate::master
