/*
 * Chooses a move by trying every candidate on a scratch copy of the board and scoring the
 * resulting position. MakeMove deals with placement and cached tips, then calls BestDepthMove,
 * which prepares the shared inputs and lets WalkCandidates feed a BestChoice visitor. The walk
 * applies, scores and undoes one candidate at a time, drops before moves, while the visitor alone
 * decides which one wins. The winner is then either shown as a tip or scheduled through the base
 * class.
 */
#include "ai/ai2.h"

#include "ai/board_access.h"
#include "platform/log.h"
#include "rules/live/live_position.h"
#include "rules/square_list.h"

namespace stackmate {
using namespace board_access;

namespace {
bool IsPlainMove(const PlayerTurns& t) {
    return t.type == MOVE;
}
bool SameSquares(const PlayerTurns& a, const PlayerTurns& b) {
    return a.originalPos == b.originalPos && a.destinationPos == b.destinationPos;
}
bool SameMove(const PlayerTurns& a, const PlayerTurns& b) {
    return a.piece == b.piece && SameSquares(a, b);
}
}  // namespace

void AI2::ShowTip(const PlannedMove& move) {
    host_->ShowHint(
        HintFor(move, move.origin, host_->TierOf(move.piece), host_->GetStack(move.position)));
}

bool AI2::MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) {
    if (placePieces) {
        if (tutor) return false;
        if (PlacePiece()) return true;
    } else if (tutor && tipMove) {
        ShowTip(*tipMove);
        return true;
    }
    // Stays false for a tip, a level 1 move or a refused schedule; only a searched move that was
    // scheduled sets it.
    AI_MOVE_Found = false;
    if (level == 1) return AI::MakeMove(currentPlayer, placePieces, tutor, 999);

    ts = std::chrono::steady_clock::now();
    const MoveParams params(currentPlayer, level, 0, host_->GetBoard(), host_->GetLastMoves(),
                            MAX_SCORE_VALUE, placePieces);
    foundmove = BestDepthMove(params);
    LogTiming(level, TS_moves);
    if (!foundmove) return false;
    if (tutor) {
        tipMove = foundmove;
        ShowTip(*foundmove);
        return true;
    }
    if (!ScheduleMove(*foundmove, currentPlayer)) return false;
    AI_MOVE_Found = true;
    return true;
}

// Compares the two newest turns, one of each side, with the turns four earlier. Turns of a type
// other than MOVE break the cycle, and fewer than six turns are too few to compare.
bool AI2::CheckRepetition(const std::vector<PlayerTurns>& turns) const {
    if (turns.size() <= 5) return false;
    for (size_t i = 0; i < 2; ++i) {
        const PlayerTurns& a = Recent(turns, i);
        const PlayerTurns& b = Recent(turns, i + 4);
        if (!IsPlainMove(a) || !IsPlainMove(b) || !SameSquares(a, b)) return false;
    }
    return true;
}

// Looks for the side's last move, at index 1, among its earlier turns at 3, 5, 7 and 9. A match at
// 1 + 2a makes the loop 2a turns long, so the same move must also stand at 1 + 4a: a match at 5
// gives a = 2 and tests index 9. Without a match a stays 5 and index 21 is tested. The result
// points into `turns`, which must outlive it.
const PlayerTurns* AI2::GetLoopInterval(const std::vector<PlayerTurns>& turns) const {
    if (turns.size() <= 7) return nullptr;
    const PlayerTurns& m = Recent(turns, 1);
    int a = 5;
    for (int i = 0; i < 4; ++i) {
        const size_t back = 2 * i + 3;
        if (back >= turns.size() || Recent(turns, back).type != MOVE) return nullptr;
        if (SameMove(Recent(turns, back), m)) {
            a = i + 1;
            break;
        }
    }
    const size_t back = 4 * a + 1;
    if (back >= turns.size()) return nullptr;
    return SameMove(Recent(turns, back), m) ? &Recent(turns, back) : nullptr;
}

namespace {

// The game's own rules, asked through the host the player plays in.
class HostCandidates : public LiveCandidates {
  public:
    explicit HostCandidates(const AIHost& host) : host_(host) {}
    std::vector<Vec2i> Drops(const Piece* piece) const override {
        return host_.CalculateSpawnPositions(piece);
    }
    // The square is ignored: the host answers for the piece where it stands on the live table.
    std::vector<Vec2i> Moves(const Piece* piece, Vec2i) const override {
        return host_.CalculateMoves(piece);
    }

  private:
    const AIHost& host_;
};

// The search's choice among the candidates: the highest score (the earlier drop wins a tie, a
// later move wins it on a coin flip), the loop move while losing, and a piece en prise with no
// safe square sold for its best capture.
class BestChoice : public CandidateVisitor {
  public:
    BestChoice(bool losing, const PlayerTurns* loop, platform::Random& random)
        : losing_(losing), loop_(loop), random_(random) {}

    void Visit(const SearchCandidate& c) override {
        if (!c.live) return;
        const int id = nextId_++;
        const PlannedMove& r = c.scored;
        if (c.drop) {
            if (!best || r.score > best->score) Take(r, id);
            return;
        }
        if (r.safeMove) safeSeen_ = true;
        // Tracks the piece's best move only until its first safe one; after that PieceDone no
        // longer considers a sale.
        if (!safeSeen_ && (!fallback_ || r.score > fallback_->score)) {
            fallback_ = r;
            fallbackId_ = id;
        }
        if (!best) {
            Take(r, id);
        } else if (losing_ && loop_ != nullptr && best->score < 499999) {
            if (loop_->originalPos == c.from && loop_->destinationPos == c.to) Take(r, id);
        } else if (r.score > best->score || (r.score == best->score && random_.Value() >= 0.5f)) {
            Take(r, id);
        }
    }

    // Runs after each piece's moves to settle its sale, then clears the per-piece state so that
    // nothing carries over to the next piece. `best` is set whenever a fallback exists, because
    // the first live move visited fills it.
    void PieceDone() override {
        if (!safeSeen_ && fallback_ && !fallback_->wasSafe && fallbackId_ != bestId_) {
            const int raised = fallback_->score + AI2::EVALUATION_BAD_MOVE;
            if (raised > best->score && fallback_->capture) {
                Take(*fallback_, fallbackId_);
                // Stores the adjusted score, so later pieces must beat that figure and not the
                // original one.
                best->score = raised;
            }
        }
        fallback_.reset();
        fallbackId_ = -1;
        safeSeen_ = false;
    }

    std::optional<PlannedMove> best;

  private:
    void Take(const PlannedMove& r, int id) {
        best = r;
        bestId_ = id;
    }

    const bool losing_;
    const PlayerTurns* loop_;
    platform::Random& random_;
    int bestId_ = -1, nextId_ = 0;
    std::optional<PlannedMove> fallback_;
    int fallbackId_ = -1;
    bool safeSeen_ = false;
};

}  // namespace

std::optional<PlannedMove> AI2::BestDepthMove(const MoveParams& test) {
    if (test.currentDepth >= highestDepth) return std::nullopt;
    const int cp = test.currentPlayer;
    const int op = (cp + 1) % 2;
    const BoardView& B = *test.board;
    TS_moves = 0;

    const bool losing = IsLosing(B, cp, op);
    // One draw from the shared generator seeds a local one, so the number of ties flipped does not
    // shift the shared sequence.
    platform::Random random(platform::Random::Shared().NextBits());
    const DecisionInputs inputs = PrepareInputs(B, cp, test.level);

    // In a four-turn cycle the own turn at index 3 is the one that followed the move now repeated,
    // hence the next step of the loop.
    const PlayerTurns* loop = CheckRepetition(test.lastTurns) ? &Recent(test.lastTurns, 3)
                                                              : GetLoopInterval(test.lastTurns);
    BestChoice choice(losing, loop, random);
    std::optional<HostCandidates> live;
    // Without a host there is no live filter, and every candidate the board view accepts counts as
    // live.
    if (host_ != nullptr) live.emplace(*host_);
    WalkCandidates(test, inputs, live ? &*live : nullptr, false, choice);
    return choice.best;
}

void AI2::WalkCandidates(const MoveParams& test, const DecisionInputs& inputs,
                         const LiveCandidates* live, bool scoreRefused, CandidateVisitor& visitor) {
    const int cp = test.currentPlayer;
    const int op = (cp + 1) % 2;
    const BoardView& B = *test.board;

    // A plain copy into the kept scratch board reuses its buffers; every candidate recomputes
    // what it reads.
    if (!scratch_)
        scratch_.emplace(B);
    else
        *scratch_ = B;
    // V must equal B before each candidate, so every applied change is undone before the next. The
    // scratch board is shared by the whole object: a nested walk would overwrite it.
    BoardView& V = *scratch_;

    SearchCandidate c;
    auto score = [&](Piece* moved, Piece* other, Vec2i from, Vec2i to) {
        ++TS_moves;
        return CalculateMoveScore(B, V, moved, other, from, to, test.level, inputs, op);
    };

    // Drops from the reserve.
    if (B.table.piecesCount[cp] < MAX_PLACED_PIECES) {
        const Vec2i king = KingSquare(B, cp);
        // The king's spawn squares serve every reserve type; fortresses, and all types during
        // placement, first try their own list as well. A square in both is scored twice, and
        // BestChoice keeps the earlier on a tie.
        const std::vector<Vec2i> kingList =
            B.CalculateSpawnPositions(PieceAt(B, king, 0), test.place);
        for (Piece* N : B.spawnablePieces[cp].GetTypesList()) {
            std::optional<std::vector<Vec2i>> allowed;
            if (live != nullptr) allowed = live->Drops(N);
            auto trySquare = [&](Vec2i s) {
                c.live = !allowed || Contains(*allowed, s);
                if (!c.live && !scoreRefused) return;
                if (!V.SpawnPiece(N, s)) return;  // refused: nothing to score or take back
                c.drop = true;
                c.piece = N;
                c.scored = score(N, N, s, s);
                // Read before Undo, while the dropped piece still stands on V, so the tier
                // includes it.
                c.from = c.to = {s.x, s.y, TowerTier(V, s)};
                V.Undo();
                c.scored.moveType = PlannedMove::RESERVE;
                visitor.Visit(c);
            };
            if (test.place || N->type == FORTRESS)
                for (const Vec2i s : B.CalculateSpawnPositions(N, test.place))
                    trySquare(s);
            for (const Vec2i s : kingList)
                trySquare(s);
        }
        if (test.place) return;
        // Only counted for the log; the choice does not depend on it.
        int dominated = 0;
        for (const Vec2i s : kingList)
            if (GetPlayerTrades(B, s, op, cp) > 0) ++dominated;
        platform::LogDebug("spawn squares dominated by the opponent: " + std::to_string(dominated) +
                           " of " + std::to_string(kingList.size()));
    }

    // Moves.
    for (const Vec2i p : Movable(B, cp)) {
        Piece* P = Top(B, p);
        // The starting tier comes from the untouched board B, the destination tier from V after
        // the move; BestChoice matches both against the loop turn.
        const int t = TowerTier(B, p);
        std::optional<std::vector<Vec2i>> allowed;
        if (live != nullptr) allowed = live->Moves(P, p);
        for (const Vec2i d : B.GetPieceMoves(p)) {
            c.live = !allowed || Contains(*allowed, d);
            if (!c.live && !scoreRefused) continue;
            bool applied = false;
            Piece* other = V.MovePiece(P, p, t, d, &applied);
            if (!applied) continue;  // refused: nothing to score or take back
            c.drop = false;
            c.piece = P;
            c.scored = score(P, other, p, d);
            c.from = {p.x, p.y, t};
            c.to = {d.x, d.y, TowerTier(V, d)};
            V.Undo();
            visitor.Visit(c);
        }
        visitor.PieceDone();
    }
}

bool AI3::MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) {
    (void)level;
    if (placePieces) {
        if (tutor) return false;
        if (PlacePiece()) return true;
    }
    AI_MOVE_Found = false;
    // The fixed level means the fallback to the first generation at level 1 is never taken here.
    return AI2::MakeMove(currentPlayer, placePieces, tutor, 3);
}

}  // namespace stackmate
