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
    const int onTarget = static_cast<int>(host_->GetStack(move.position).size());
    host_->ShowMessage(move.ToTipString(onTarget, LivePosition::TierOf(move.piece)));
}

bool AI2::MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) {
    if (placePieces) {
        if (tutor) return false;
        if (PlacePiece()) return true;
    } else if (tutor && tipMove) {
        ShowTip(*tipMove);
        return true;
    }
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

bool AI2::CheckRepetition(const std::vector<PlayerTurns>& turns) const {
    if (turns.size() <= 5) return false;
    for (size_t i = 0; i < 2; ++i) {
        const PlayerTurns& a = turns[i];
        const PlayerTurns& b = turns[i + 4];
        if (!IsPlainMove(a) || !IsPlainMove(b) || !SameSquares(a, b)) return false;
    }
    return true;
}

const PlayerTurns* AI2::GetLoopInterval(const std::vector<PlayerTurns>& turns) const {
    if (turns.size() <= 7) return nullptr;
    const PlayerTurns& m = turns[1];
    int a = 5;
    for (int i = 0; i < 4; ++i) {
        const size_t index = 2 * i + 3;
        if (index >= turns.size() || turns[index].type != MOVE) return nullptr;
        if (SameMove(turns[index], m)) {
            a = i + 1;
            break;
        }
    }
    const size_t index = 4 * a + 1;
    if (index >= turns.size()) return nullptr;
    return SameMove(turns[index], m) ? &turns[index] : nullptr;
}

std::optional<PlannedMove> AI2::BestDepthMove(const MoveParams& test) {
    if (test.currentDepth >= highestDepth) return std::nullopt;
    const int cp = test.currentPlayer;
    const int op = (cp + 1) % 2;
    const BoardView& B = *test.board;
    const int level = test.level;
    TS_moves = 0;

    const bool losing = IsLosing(B, cp, op);
    platform::Random random(platform::Random::Shared().NextBits());
    const DecisionInputs inputs = PrepareInputs(B, cp, level);

    const PlayerTurns* loop =
        CheckRepetition(test.lastTurns) ? &test.lastTurns[3] : GetLoopInterval(test.lastTurns);

    // A plain copy into the kept scratch board reuses its buffers; every candidate recomputes
    // what it reads.
    if (!scratch_)
        scratch_.emplace(B);
    else
        *scratch_ = B;
    BoardView& V = *scratch_;

    std::optional<PlannedMove> best;
    int bestId = -1, nextId = 0;
    auto score = [&](Piece* moved, Piece* other, Vec2i from, Vec2i to) {
        ++TS_moves;
        return CalculateMoveScore(B, V, moved, other, from, to, level, inputs, op);
    };

    // Drops from the reserve.
    if (B.table.piecesCount[cp] < 26) {
        const Vec2i king = KingSquare(B, cp);
        const std::vector<Vec2i> kingList =
            B.CalculateSpawnPositions(PieceAt(B, king, 0), test.place);
        for (Piece* N : B.spawnablePieces[cp].GetTypesList()) {
            // Drops the game's own rules refuse are never tried.
            std::optional<std::vector<Vec2i>> legal;
            if (host_ != nullptr) legal = host_->CalculateSpawnPositions(N);
            auto trySquare = [&](Vec2i s) {
                if (legal && !Contains(*legal, s)) return;
                if (!V.SpawnPiece(N, s)) return;  // refused: nothing to score or take back
                PlannedMove r = score(N, N, s, s);
                V.Undo();
                r.moveType = PlannedMove::RESERVE;
                if (!best || r.score > best->score) {
                    best = r;
                    bestId = nextId;
                }
                ++nextId;
            };
            if (test.place || N->type == FORTRESS)
                for (const Vec2i s : B.CalculateSpawnPositions(N, test.place))
                    trySquare(s);
            for (const Vec2i s : kingList)
                trySquare(s);
        }
        if (test.place) return best;
        int dominated = 0;
        for (const Vec2i s : kingList)
            if (GetPlayerTrades(B, s, op, cp) > 0) ++dominated;
        platform::LogDebug("spawn squares dominated by the opponent: " + std::to_string(dominated) +
                           " of " + std::to_string(kingList.size()));
    }

    // Moves.
    for (const Vec2i p : Movable(B, cp)) {
        Piece* P = Top(B, p);
        const int t = TowerTier(B, p);
        std::optional<std::vector<Vec2i>> legal;
        if (host_ != nullptr) legal = host_->CalculateMoves(P);
        std::optional<PlannedMove> fallback;
        int fallbackId = -1;
        bool safeSeen = false;
        for (const Vec2i d : B.GetPieceMoves(p)) {
            if (legal && !Contains(*legal, d)) continue;
            bool applied = false;
            Piece* other = V.MovePiece(P, p, t, d, &applied);
            if (!applied) continue;  // refused: nothing to score or take back
            PlannedMove r = score(P, other, p, d);
            const int dt = TowerTier(V, d);
            V.Undo();
            const int id = nextId++;

            if (r.safeMove) safeSeen = true;
            if (!safeSeen && (!fallback || r.score > fallback->score)) {
                fallback = r;
                fallbackId = id;
            }
            if (!best) {
                best = r;
                bestId = id;
            } else if (losing && loop != nullptr && best->score < 499999) {
                if (loop->originalPos == Vec3i{p.x, p.y, t} &&
                    loop->destinationPos == Vec3i{d.x, d.y, dt}) {
                    best = r;
                    bestId = id;
                }
            } else if (r.score > best->score ||
                       (r.score == best->score && random.Value() >= 0.5f)) {
                best = r;
                bestId = id;
            }
        }
        // A piece en prise with no safe square may still be sold for its best capture.
        if (!safeSeen && fallback && !fallback->wasSafe && fallbackId != bestId) {
            const int raised = fallback->score + EVALUATION_BAD_MOVE;
            if (raised > best->score && fallback->capture) {
                best = fallback;
                best->score = raised;
                bestId = fallbackId;
            }
        }
    }
    return best;
}

bool AI3::MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) {
    (void)level;
    if (placePieces) {
        if (tutor) return false;
        if (PlacePiece()) return true;
    }
    AI_MOVE_Found = false;
    return AI2::MakeMove(currentPlayer, placePieces, tutor, 3);
}

}  // namespace stackmate
