// Applying moves and drops to a board copy, taking them back, and cloning.
#include "rules_fixture.h"

#include "rules/live/live_position.h"

namespace stackmate::test {
namespace {

using ApplyUndo = RulesTest;

// A capture on a tower replaces only its top piece, and the undo puts that piece back on the same
// tier.
TEST_F(ApplyUndo, CaptureOnATowerAndItsUndo) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Piece* base = Put(PAWN, 0, 4, 4);
    // Putting a piece on an occupied square stacks it, so the Spy stands on tier 1 above the Pawn
    // on tier 0.
    Piece* spy = Put(SPY, 1, 4, 4);
    Piece* cannon = Put(CANNON, 0, 4, 0);
    view.UpdateBoardStats();
    ASSERT_TRUE(Has(view.GetPieceMoves({4, 0}), {4, 4}));

    // The third argument is the tier the piece leaves. The return value is the captured piece, or
    // null when nothing was captured.
    EXPECT_EQ(view.MovePiece(cannon, {4, 0}, 0, {4, 4}), spy);
    EXPECT_EQ(view.table.GetStack(4, 4), (std::vector<Piece*>{base, cannon}));
    // Side 0 keeps King, Pawn and Cannon. Side 1 falls from two pieces to its King alone.
    EXPECT_EQ(view.table.piecesCount, (std::array<int, 2>{3, 1}));
    ASSERT_EQ(view.turns.size(), 1u);
    const PlayerTurns& t = view.turns.back();
    EXPECT_EQ(t.type, CAPTURE);
    EXPECT_EQ(t.originalPos, (Vec3i{4, 0, 0}));
    // The third coordinate is the tier: the Cannon leaves tier 0 of its square and takes over tier
    // 1, where the Spy stood.
    EXPECT_EQ(t.destinationPos, (Vec3i{4, 4, 1}));
    EXPECT_EQ(t.otherPiece, spy);
    EXPECT_TRUE(Has(view.GetPieceMoves({4, 4}), {4, 5}));  // recomputed after the move

    view.Undo();
    EXPECT_EQ(view.table.GetStack(4, 4), (std::vector<Piece*>{base, spy}));
    EXPECT_EQ(view.table.GetPiece(4, 0), cannon);
    EXPECT_EQ(view.table.piecesCount, (std::array<int, 2>{3, 2}));
    EXPECT_TRUE(view.turns.empty());
}

TEST_F(ApplyUndo, KingSquareFollowsTheKingAndStackingMovesRecordTheTierOnTop) {
    Piece* king = Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Piece* pawn = Put(PAWN, 0, 2, 2);
    Piece* spy = Put(SPY, 0, 3, 2);  // steps back onto the pawn
    view.UpdateBoardStats();

    EXPECT_EQ(view.MovePiece(king, {0, 0}, 0, {1, 1}), nullptr);
    EXPECT_EQ(view.table.kingPos[0], (Vec2i{1, 1}));
    EXPECT_EQ(view.MovePiece(spy, {3, 2}, 0, {2, 2}), nullptr);
    // Stepping onto an own piece is a MOVE with no captured piece. Both stay on the board, so the
    // count of side 0 remains 3.
    EXPECT_EQ(view.turns.back().type, MOVE);
    EXPECT_EQ(view.turns.back().destinationPos, (Vec3i{2, 2, 1}));
    EXPECT_EQ(view.table.piecesCount[0], 3);

    // Turns come off in reverse order: this takes back the Spy's step, and the next Undo the
    // King's.
    view.Undo();
    EXPECT_EQ(view.table.GetStack(2, 2), (std::vector<Piece*>{pawn}));
    EXPECT_EQ(view.table.GetPiece(3, 2), spy);
    view.Undo();
    EXPECT_EQ(view.table.kingPos[0], (Vec2i{0, 0}));
    EXPECT_EQ(view.table.GetPiece(1, 1), nullptr);
    EXPECT_EQ(view.table.piecesCount, (std::array<int, 2>{3, 1}));

    view.Undo();  // an empty history: nothing happens
    EXPECT_EQ(view.table.piecesCount, (std::array<int, 2>{3, 1}));
}

TEST_F(ApplyUndo, SpawnOntoATowerOfTwoAndItsUndo) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Put(PAWN, 0, 2, 2);
    Put(PAWN, 0, 2, 2);
    Piece* spy = Make(SPY, 0);
    view.SpawnPiece(spy, {2, 2});
    EXPECT_EQ(view.table.GetPiece(2, 2, 2), spy);
    EXPECT_EQ(view.table.piecesCount[0], 4);
    // A drop has no square of departure, so its record keeps the landing square and tier in
    // originalPos and leaves destinationPos at zero.
    EXPECT_EQ(view.turns.back().type, NEW_PIECE);
    EXPECT_EQ(view.turns.back().originalPos, (Vec3i{2, 2, 2}));
    EXPECT_EQ(view.turns.back().destinationPos, (Vec3i{0, 0, 0}));

    view.Undo();
    // GetTowerTier gives the index of the top tier, not the height, so 1 means that two pieces are
    // left.
    EXPECT_EQ(view.table.GetTowerTier(2, 2), 1);
    EXPECT_EQ(view.table.piecesCount[0], 3);
}

// The search applies a candidate, scores it and takes it back; a refused apply must say so, or
// the Undo that follows takes back a real turn of the history.
TEST_F(ApplyUndo, RefusedApplyIsReportedSoTheCallerDoesNotUndoARealTurn) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Put(PAWN, 0, 2, 2);
    Put(PAWN, 0, 2, 2);
    Put(PAWN, 0, 2, 2);  // a full own tower
    Piece* mover = Put(SPY, 0, 3, 2);
    Piece* cannon = Put(CANNON, 0, 4, 0);
    Piece* reserve = Make(SPY, 0);
    view.UpdateBoardStats();
    bool applied = false;
    // Leaves the Cannon on (4, 1), which one of the cases below names as the start square of a
    // different piece.
    view.MovePiece(cannon, {4, 0}, 0, {4, 1}, &applied);  // the real turn of the history
    ASSERT_TRUE(applied);
    const Board before = view.table;
    const PlayerTurns real = view.turns.back();

    struct Case {
        const char* what;
        bool isDrop;
        Vec2i from, to;
    };
    // Drops use only `to`. In the case that starts from (4, 1), the piece passed is the Spy
    // standing on (3, 2), so the move has to be refused although both squares are on the board.
    const Case cases[] = {
        {"drop onto a full tower", true, {}, {2, 2}},
        {"drop off the board", true, {}, {9, 0}},
        {"move onto a full own tower", false, {3, 2}, {2, 2}},
        {"move off the board", false, {3, 2}, {3, -1}},
        {"move of a piece that is not the top of its square", false, {4, 1}, {5, 2}},
        {"move onto its own square", false, {3, 2}, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true so that a MovePiece which refuses without writing the flag is caught.
        applied = true;
        if (c.isDrop)
            applied = view.SpawnPiece(reserve, c.to);
        else
            EXPECT_EQ(view.MovePiece(mover, c.from, 0, c.to, &applied), nullptr);
        EXPECT_FALSE(applied);
        if (applied) view.Undo();  // the callers' pattern
        EXPECT_EQ(view.table.table, before.table);
        EXPECT_EQ(view.table.piecesCount, before.piecesCount);
        EXPECT_EQ(view.table.kingPos, before.kingPos);
        ASSERT_EQ(view.turns.size(), 1u);
        // The size alone would not show a turn that was removed and replaced, so the last record
        // is compared with the real one as well.
        EXPECT_EQ(view.turns.back().piece, real.piece);
        EXPECT_EQ(view.turns.back().destinationPos, real.destinationPos);
    }

    // An applied drop says so and is taken back by the same pattern.
    ASSERT_TRUE(view.SpawnPiece(reserve, {3, 2}));
    view.Undo();
    EXPECT_EQ(view.table.table, before.table);
    EXPECT_EQ(view.turns.size(), 1u);
}

// The one make and undo serves both forms; only the live table promotes, and only on the
// 8 by 8 board.
TEST_F(ApplyUndo, OnlyTheLiveTableOfTheSmallBoardPromotesAndTheUndoBringsThePawnBack) {
    struct Case {
        const char* what;
        bool live;
        int tiles;
        bool capture;
        bool promotes;
    };
    const Case cases[] = {
        {"live, 8 by 8, onto an empty square", true, SMALL_BOARD_TILES, false, true},
        {"live, 8 by 8, capturing", true, SMALL_BOARD_TILES, true, true},
        {"live, 9 by 9", true, STANDARD_TILES, false, false},
        {"board copy, 8 by 8", false, SMALL_BOARD_TILES, false, false},
        {"board copy, 8 by 8, capturing", false, SMALL_BOARD_TILES, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LivePosition live(&EdgeRules());
        BoardView copy(c.tiles, SMALL_BOARD_FORMAT, &EdgeRules());
        // The two classes share only their base, so one branch is cast to Position& to give the
        // conditional a common type. The checks below then run the same code for both forms.
        Position& position = c.live ? static_cast<Position&>(live) : copy;
        position.table.tiles = c.tiles;
        Piece* pawn = Make(PAWN, 0);
        Piece* king = Make(KING, 1);
        // The caller makes the promoted piece beforehand and passes it to every DoMove. Where the
        // move doesn't promote, it must be left out of both the board and the record.
        Piece* promoted = Make(PROMOTED_PAWN, 0);
        ASSERT_TRUE(position.table.AddPiece(pawn, 4, 3, 0));
        ASSERT_TRUE(position.table.AddPiece(king, 7, 7, 0));
        Piece* enemy = nullptr;
        if (c.capture) {
            enemy = Make(SPY, 1);
            ASSERT_TRUE(position.table.AddPiece(enemy, 5, 3, 0));
        }
        const Board before = position.table;

        EXPECT_EQ(position.Promotes(*pawn, {5, 3}), c.promotes);
        std::vector<PlayerTurns> history;
        ASSERT_TRUE(position.DoMove(pawn, {4, 3, 0}, {5, 3}, history, promoted));
        ASSERT_EQ(history.size(), 1u);
        const PlayerTurns& turn = history.back();
        EXPECT_EQ(turn.type, c.capture ? CAPTURE : MOVE);
        // The record names the pawn even when the promoted piece stands on the square, and so the
        // undo knows which piece to bring back.
        EXPECT_EQ(turn.piece, pawn);
        EXPECT_EQ(turn.otherPiece, enemy);
        EXPECT_EQ(turn.promoted, c.promotes ? promoted : nullptr);
        EXPECT_EQ(turn.destinationPos, (Vec3i{5, 3, 0}));
        EXPECT_EQ(position.table.GetPiece(5, 3), c.promotes ? promoted : pawn);
        EXPECT_EQ(position.table.GetPiece(4, 3), nullptr);
        // A promotion swaps one piece for another and leaves the count alone. A capture takes side
        // 1 from two pieces to one, so every case ends at one each.
        EXPECT_EQ(position.table.piecesCount, (std::array<int, 2>{1, 1}));
        if (c.live) {
            // The live table can also look up a piece's square. That lookup has to follow the
            // swap: it finds the promoted piece and gives no value for the pawn, which is off the
            // board.
            EXPECT_EQ(live.Find(c.promotes ? promoted : pawn), (Vec3i{5, 3, 0}));
            if (c.promotes) {
                EXPECT_FALSE(live.Find(pawn).has_value());
            }
        }

        // Takes the record as an argument and leaves the history alone, which here belongs to the
        // test. `turn` refers into that vector, so the vector must not change before this call.
        position.UndoTurn(turn);
        EXPECT_EQ(position.table.table, before.table);
        EXPECT_EQ(position.table.piecesCount, before.piecesCount);
        EXPECT_EQ(position.table.kingPos, before.kingPos);
        if (c.live) {
            EXPECT_EQ(live.Find(pawn), (Vec3i{4, 3, 0}));
        }
    }
}

// Undo restores the table but not the move lists. Whoever reads moves after an Undo has to call
// UpdateBoardStats first, or gets those of the position taken back.
TEST_F(ApplyUndo, UndoLeavesTheDerivedStateStaleUntilTheNextRecompute) {
    Put(KING, 0, 0, 0);
    Put(KING, 1, 8, 8);
    Piece* cannon = Put(CANNON, 0, 4, 0);
    view.UpdateBoardStats();
    view.MovePiece(cannon, {4, 0}, 0, {4, 1});
    view.Undo();
    // MovePiece recomputed the moves with the Cannon on (4, 1), and they are still listed there
    // although the Cannon is back on (4, 0).
    EXPECT_FALSE(view.GetPieceMoves({4, 1}).empty());
    EXPECT_TRUE(view.GetPieceMoves({4, 0}).empty());
    view.UpdateBoardStats();
    EXPECT_TRUE(view.GetPieceMoves({4, 1}).empty());
    EXPECT_FALSE(view.GetPieceMoves({4, 0}).empty());
}

TEST_F(ApplyUndo, CloneIsIndependentOfItsSource) {
    Put(KING, 0, 0, 4);
    Put(KING, 1, 4, 4);
    Put(PAWN, 0, 2, 4);
    Put(PAWN, 0, 2, 4);
    Put(GENERAL, 0, 2, 4);
    Put(FORTRESS, 1, 3, 4);  // blocks the General's leap at the king: a pin record
    Put(KNIGHT, 1, 2, 5);    // a leap check on (0, 4)
    view.spawnablePieces[1].Add(Make(SPY, 1));
    view.UpdateBoardStats();
    // Makes sure the setup really filled these containers, since comparing empty ones later would
    // prove nothing.
    ASSERT_FALSE(view.chessZones[0].empty());
    ASSERT_FALSE(view.GeneralBugs[1].empty());

    // A plain copy keeps the move lists, which the loop further down compares. Clone drops them,
    // so a clone needs UpdateBoardStats before its moves can be read.
    const BoardView before = view;
    BoardView clone = view.Clone();
    EXPECT_TRUE(clone.GetPieceMoves(clone.movablePieces[0].front()).empty());  // not copied
    EXPECT_EQ(clone.movablePieces, view.movablePieces);
    EXPECT_EQ(clone.attacks[1][0][4].attacks, view.attacks[1][0][4].attacks);

    clone.UpdateBoardStats();
    const Vec2i from = clone.movablePieces[1].front();
    const Vec2i to = clone.GetPieceMoves(from).front();
    // From here the clone is changed in several ways: a move on its table, a piece taken from its
    // reserve and an entry added to an attack list. Anything still shared with the source would
    // show in the checks below.
    clone.MovePiece(clone.table.GetPiece(from.x, from.y), from,
                    clone.table.GetTowerTier(from.x, from.y), to);
    clone.spawnablePieces[1].GetByType(SPY);
    // The null entry is only a marker that is easy to tell apart. CloneInto has to overwrite it
    // below, before anything could use it as a piece.
    clone.attacks[0][5][5].pieces.push_back(nullptr);

    EXPECT_EQ(view.table.table, before.table.table);
    EXPECT_EQ(view.table.piecesCount, before.table.piecesCount);
    EXPECT_EQ(view.chessZones, before.chessZones);
    EXPECT_EQ(view.GeneralBugs, before.GeneralBugs);
    EXPECT_EQ(view.movablePieces, before.movablePieces);
    EXPECT_EQ(view.spawnablePieces[1].PiecesLeft(), 1);
    EXPECT_EQ(view.attacks[0][5][5].pieces, before.attacks[0][5][5].pieces);
    EXPECT_TRUE(view.turns.empty());
    for (const Vec2i p : before.movablePieces[0])
        EXPECT_EQ(view.GetPieceMoves(p), before.GetPieceMoves(p));

    // Cloning into a used copy gives the same copy as a fresh clone.
    view.CloneInto(clone);
    EXPECT_EQ(clone.table.table, view.table.table);
    EXPECT_EQ(clone.table.piecesCount, view.table.piecesCount);
    EXPECT_EQ(clone.chessZones, view.chessZones);
    EXPECT_EQ(clone.GeneralBugs, view.GeneralBugs);
    EXPECT_EQ(clone.turns.size(), 0u);
    EXPECT_EQ(clone.spawnablePieces[1].PiecesLeft(), 1);
    EXPECT_EQ(clone.attacks[0][5][5].pieces, view.attacks[0][5][5].pieces);
    EXPECT_TRUE(clone.piecesAttacks.empty());
    EXPECT_TRUE(clone.piecesMoves.empty());
}

}  // namespace
}  // namespace stackmate::test
