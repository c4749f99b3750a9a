// The Master search on several threads: the shared transposition table under concurrent
// writers, the helpers' board copies, the stop reaching every thread, and the turns a search
// with helpers reports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include "ai/master/master_fixture.h"
#include "ai/master/search.h"
#include "ai/master/search_text.h"
#include "ai/master/transposition_table.h"

namespace stackmate::test {
namespace {

using master::Move;
using master::SearchBoard;
using master::TranspositionTable;
using master::TTEntry;

Move SomeMove(int8_t fromX, int8_t fromY, int8_t fromTier, int8_t toX, int8_t toY, int8_t tier,
              int8_t drop, int8_t captured, int8_t mover) {
    Move m;
    m.fromX = fromX;
    m.fromY = fromY;
    m.fromTier = fromTier;
    m.toX = toX;
    m.toY = toY;
    m.landingTier = tier;
    m.dropKind = drop;
    m.captured = captured;
    m.mover = mover;
    return m;
}

// The table keeps what tells the turns of a position apart: from square and tier, to square
// and the kind dropped.
void ExpectSameMove(const Move& a, const Move& b) {
    EXPECT_EQ(a.fromX, b.fromX);
    EXPECT_EQ(a.fromY, b.fromY);
    EXPECT_EQ(a.fromTier, b.fromTier);
    EXPECT_EQ(a.toX, b.toX);
    EXPECT_EQ(a.toY, b.toY);
    EXPECT_EQ(a.dropKind, b.dropKind);
}

TEST(TranspositionTable, AnEntryComesBackAsItWasStored) {
    struct Case {
        Move move;
        int score, depth;
        TTEntry::Bound bound;
    };
    const Case cases[] = {
        {SomeMove(8, 8, 2, 0, 0, 2, NONE, PROMOTED_PAWN, GENERAL), 1234, 64, TTEntry::EXACT},
        {SomeMove(-1, -1, -1, 4, 5, 0, KNIGHT, NONE, KNIGHT), -1, 1, TTEntry::LOWER},
        {SomeMove(0, 3, 0, 1, 3, 1, NONE, NONE, PAWN), master::MATE_SCORE, 7, TTEntry::UPPER},
        {SomeMove(2, 7, 1, 3, 8, 0, NONE, KING, ARCHER), -master::MATE_SCORE - 1, 3,
         TTEntry::EXACT},
        {Move{}, master::MATE_BOUND + 5, 12, TTEntry::UPPER},
    };
    TranspositionTable table(6);
    uint64_t key = 0x9e3779b97f4a7c15ull;
    for (const Case& c : cases) {
        key = key * 6364136223846793005ull + 1442695040888963407ull;
        table.Store(key, c.move, c.score, c.depth, c.bound);
        TTEntry e;
        ASSERT_TRUE(table.Probe(key, e));
        ExpectSameMove(e.move, c.move);
        EXPECT_EQ(e.move.IsNone(), c.move.IsNone());
        EXPECT_EQ(e.score, c.score);
        EXPECT_EQ(e.depth, c.depth);
        EXPECT_EQ(e.bound, c.bound);
        EXPECT_FALSE(table.Probe(key ^ 1, e)) << "another key of the same slot";
    }
    table.Clear();
    TTEntry e;
    EXPECT_FALSE(table.Probe(key, e));
}

// Writers store entries of a few dozen keys into a table of 16 slots while readers probe:
// whatever a probe returns is one whole entry of that key, never parts of two stores.
TEST(TranspositionTable, ConcurrentWritersNeverYieldAMixOfTwoEntries) {
    TranspositionTable table(4);
    std::vector<uint64_t> keys;
    std::mt19937_64 rng(7);
    for (int i = 0; i < 48; ++i)
        keys.push_back(rng());
    // The entry of key number k at depth d: its move and score follow from both.
    auto moveOf = [](size_t k) {
        if (k % 4 == 0)
            return SomeMove(-1, -1, -1, static_cast<int8_t>(k % 9), static_cast<int8_t>(k / 9 % 9),
                            0, static_cast<int8_t>(1 + k % 12), NONE, NONE);
        return SomeMove(static_cast<int8_t>(k % 9), static_cast<int8_t>(k / 9 % 9),
                        static_cast<int8_t>(k % 3), static_cast<int8_t>((k + 4) % 9),
                        static_cast<int8_t>(k % 7), 1, NONE, NONE, NONE);
    };
    auto scoreOf = [](size_t k, int depth) { return static_cast<int>(k) * 1000 - depth * 7; };
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0}, hits{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 4; ++w)
        threads.emplace_back([&, w] {
            std::mt19937 local(static_cast<unsigned>(100 + w));
            for (int i = 0; i < 300000; ++i) {
                const size_t k = local() % keys.size();
                const int depth = 1 + static_cast<int>(local() % 60);
                table.Store(keys[k], moveOf(k), scoreOf(k, depth), depth, TTEntry::EXACT);
            }
        });
    for (int r = 0; r < 2; ++r)
        threads.emplace_back([&, r] {
            std::mt19937 local(static_cast<unsigned>(200 + r));
            TTEntry e;
            while (!done.load()) {
                const size_t k = local() % keys.size();
                if (!table.Probe(keys[k], e)) continue;
                hits.fetch_add(1);
                if (!(e.move == moveOf(k)) || e.score != scoreOf(k, e.depth) ||
                    e.bound != TTEntry::EXACT)
                    mixed.fetch_add(1);
            }
        });
    for (int w = 0; w < 4; ++w)
        threads[w].join();
    done = true;
    for (size_t i = 4; i < threads.size(); ++i)
        threads[i].join();
    EXPECT_GT(hits.load(), 1000);
    EXPECT_EQ(mixed.load(), 0);
}

// A position of the free moves, reached from the placement phase by random turns.
bool RandomMidgame(MasterPosition& position, SearchBoard& board, unsigned seed) {
    board.Reset(position.view, 1, true, {});
    std::mt19937 rng(seed);
    return PlayRandom(board, rng, 70) && !board.Placement();
}

// A helper thread searches a copy of the board while the first thread searches the original:
// the copy shares nothing that the search changes, and searches exactly as the original.
TEST(ParallelSearch, ACopyOfTheBoardSearchesAsTheOriginalAtTheSameTime) {
    MasterPosition position(0);
    SearchBoard board;
    ASSERT_TRUE(RandomMidgame(position, board, 3));
    SearchBoard copy = board;
    master::SearchLimits limits;
    limits.movetimeMs = 0;
    limits.maxDepth = 4;
    master::Search first, second;
    master::SearchResult b;
    std::thread other([&] { b = second.Run(copy, limits, nullptr); });
    const master::SearchResult a = first.Run(board, limits, nullptr);
    other.join();
    ASSERT_TRUE(a.found);
    EXPECT_EQ(master::FormatTurn(a.best), master::FormatTurn(b.best));
    EXPECT_EQ(a.info.score, b.info.score);
    EXPECT_EQ(a.info.nodes, b.info.nodes);
    EXPECT_EQ(board.Hash(), copy.Hash());
}

// The outside stop ends a search of four threads without a depth or time limit: the first
// thread hears it and stops the helpers, and Run returns with the best turn so far. A stop
// already set ends it at once.
TEST(ParallelSearch, TheStopReachesEveryThread) {
    MasterPosition position(0);
    SearchBoard board;
    ASSERT_TRUE(RandomMidgame(position, board, 5));
    const master::MoveList root = position.LiveTurns(board);
    for (const int waitMs : {200, 0}) {
        SCOPED_TRACE(waitMs);
        std::atomic<bool> stop{waitMs == 0};
        master::SearchLimits limits;
        limits.movetimeMs = 0;
        limits.threads = 4;
        limits.stop = &stop;
        master::Search search;
        std::promise<master::SearchResult> promise;
        std::future<master::SearchResult> future = promise.get_future();
        std::thread runner([&] { promise.set_value(search.Run(board, limits, &root)); });
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        stop = true;
        if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // A thread that never hears the stop would keep Run (and this test) waiting forever.
            std::fprintf(stderr, "a search thread did not stop\n");
            std::abort();
        }
        runner.join();
        const master::SearchResult result = future.get();
        ASSERT_TRUE(result.found);
        EXPECT_TRUE(root.Contains(result.best)) << master::FormatTurn(result.best);
        if (waitMs > 0) {
            EXPECT_GT(search.Nodes(), 0u);
        }
    }
}

// Four threads writing a table far too small for the tree, so that their entries keep
// replacing one another: every turn of the reported line is still legal by the game's rules
// where it is played.
TEST(ParallelSearch, EveryTurnOfTheLineIsLegalWithThreadsSharingASmallTable) {
    int searched = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        MasterPosition position(static_cast<int>(seed % 3));
        SearchBoard board;
        if (!RandomMidgame(position, board, seed)) continue;
        const master::MoveList root = position.LiveTurns(board);
        master::Search search;
        search.Table().Resize(8);
        master::SearchLimits limits;
        limits.movetimeMs = 0;
        limits.maxNodes = 120000;
        limits.threads = 4;
        const master::SearchResult result = search.Run(board, limits, &root);
        if (!result.found) continue;
        ++searched;
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_FALSE(result.info.pv.empty());
        EXPECT_TRUE(result.info.pv.front() == result.best);
        int made = 0;
        for (const Move& m : result.info.pv) {
            ASSERT_TRUE(position.LiveTurns(board).Contains(m))
                << master::FormatTurn(m) << " at " << made;
            ASSERT_TRUE(board.Make(m));
            ++made;
        }
        while (made-- > 0)
            board.Unmake();
    }
    EXPECT_GE(searched, 4);
}

}  // namespace
}  // namespace stackmate::test
