// The position evaluation: a candidate is judged by comparing the board copy before the move
// with the copy after it. Higher scores are better.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/ai2.h"
#include "ai/board_access.h"
#include "ai/evaluation_weights.h"
#include "rules/square_list.h"

namespace stackmate {
using namespace board_access;

namespace {
double Distance(Vec2i a, Vec2i b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
bool OnBoard(const BoardView& b, Vec2i s) {
    return s.x >= 0 && s.y >= 0 && s.x < Tiles(b) && s.y < Tiles(b);
}
RearRows EmptyRearRows() {
    RearRows rows;
    rows[0].fill(100);
    rows[1].fill(-1);
    return rows;
}
void AddToRearRows(RearRows& rows, int owner, int x, int y) {
    if (owner == 0)
        rows[0][y] = std::min(rows[0][y], x);
    else
        rows[1][y] = std::max(rows[1][y], x);
}
}  // namespace

// The exchange measure up to its x-ray term: either decided outright, or `base` minus the
// number of the opponent's attackers that stand on a piece which itself reaches the square.
struct AI2::Exchange {
    bool decided = true;
    int value = 0;  // the measure when decided, else the base
};

AI2::Exchange AI2::ExchangeOf(const BoardView& board, Vec2i pos, int cp, int op) const {
    const Piece* target = Top(board, pos);
    if (target == nullptr) return {true, 0};
    const Attack& attackers = Cell(board, op, pos);
    const Attack& defenders = Cell(board, cp, pos);
    const int a = static_cast<int>(attackers.pieces.size());
    const int d = static_cast<int>(defenders.pieces.size());
    if (d == 0) return {true, -a};
    if (a == 0) return {true, d};
    const int value = Score(target);
    int m = MAX_SCORE_VALUE;
    int k = 0, c = 0;
    for (const Piece* p : attackers.pieces) {
        const int s = Score(p);
        m = std::min(m, s);
        if (s > value)
            ++k;
        else
            --c;
    }
    for (const Piece* p : defenders.pieces)
        if (Score(p) < m) ++c;
    if (c >= k && m < value) return {true, -1};
    return {false, m <= value ? c - k : d - a};
}

// The opponent's attackers of `pos` that stand on a piece whose own moves from its tier reach
// `pos`, counted up to `enough`.
int AI2::XRayAttackers(const BoardView& board, Vec2i pos, int op, int enough) const {
    const Attack& attackers = Cell(board, op, pos);
    int xray = 0;
    for (size_t i = 0; i < attackers.positions.size() && xray < enough; ++i) {
        const Vec2i q = attackers.positions[i];
        const int tier = TowerTier(board, q);
        if (tier < 1) continue;
        if (const Piece* below = PieceAt(board, q, tier - 1))
            if (Contains(board.CalculateMoves(below, q.x, q.y, tier - 1), pos)) ++xray;
    }
    return xray;
}

int AI2::GetTrades(const BoardView& board, Vec2i pos, int cp, int op, int /*level*/) const {
    const Exchange e = ExchangeOf(board, pos, cp, op);
    if (e.decided) return e.value;
    return e.value - XRayAttackers(board, pos, op, std::numeric_limits<int>::max());
}

bool AI2::IsLost(const BoardView& board, Vec2i pos, int cp, int op) const {
    const Exchange e = ExchangeOf(board, pos, cp, op);
    if (e.decided || e.value < 0) return e.value < 0;
    return XRayAttackers(board, pos, op, e.value + 1) > e.value;
}

int AI2::GetPlayerTrades(const BoardView& board, Vec2i pos, int cp, int op) const {
    return Attackers(board, cp, pos) - Attackers(board, op, pos);
}

bool AI2::IsSubpieceAttacked(const BoardView& newBoard, Vec2i oldPos, int cp, int op,
                             int level) const {
    const Piece* top = Top(newBoard, oldPos);
    (void)level;
    return top != nullptr && top->owner == cp && IsLost(newBoard, oldPos, cp, op);
}

bool AI2::IsLosing(const BoardView& board, int cp, int op) const {
    const int n = board.GetAvailablePiecesCount(cp);
    const int m = board.GetAvailablePiecesCount(op);
    return n <= 7 && 2 * n < m;
}

KingNeighbours AI2::KingNeighboursOf(Vec2i p, const BoardView& board) {
    const Vec2i around[8] = {{p.x - 1, p.y - 1}, {p.x + 1, p.y - 1}, {p.x, p.y - 1},
                             {p.x - 1, p.y},     {p.x + 1, p.y},     {p.x - 1, p.y + 1},
                             {p.x + 1, p.y + 1}, {p.x, p.y + 1}};
    KingNeighbours result;
    for (const Vec2i s : around)
        if (OnBoard(board, s)) result.squares[result.count++] = s;
    return result;
}

std::vector<Vec2i> AI2::GetKingSquare(Vec2i p, const BoardView& board) const {
    const KingNeighbours around = KingNeighboursOf(p, board);
    return {around.begin(), around.end()};
}

RearRows AI2::GetRearRows(const BoardView& board) const {
    RearRows rows = EmptyRearRows();
    const int n = Tiles(board);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (const Piece* p = Top(board, {x, y})) AddToRearRows(rows, p->owner, x, y);
    return rows;
}

DecisionInputs AI2::PrepareInputs(const BoardView& board, int cp, int level) const {
    const int op = (cp + 1) % 2;
    DecisionInputs in;

    std::vector<Vec2i> nearKing = GetKingSquare(KingSquare(board, cp), board);
    nearKing.push_back(KingSquare(board, cp));
    for (const Vec2i p : Movable(board, op)) {
        Piece* piece = Top(board, p);
        for (const Vec2i d : board.GetPieceMoves(p)) {
            const Piece* q = Top(board, d);
            int t = TowerTier(board, d);
            if (q == nullptr || q->owner == piece->owner) t += 1;
            const std::vector<Vec2i> covered = board.CalculatePieceAttacks(piece, d.x, d.y, t);
            for (const Vec2i k : nearKing)
                if (Contains(covered, k)) in.checkZones.emplace_back(k, piece, d, p, t, false);
        }
    }

    if (level >= 3) {
        const Vec2i enemyKing = KingSquare(board, op);
        for (const Vec2i p : Movable(board, cp)) {
            Piece* piece = Top(board, p);
            if (piece->type == KING || piece->type == FORTRESS || piece->type == CAPTAIN) continue;
            auto tryTier = [&](Vec2i a, int v) {
                if (Contains(board.CalculatePieceAttacks(piece, a.x, a.y, v), enemyKing))
                    in.opponentCheckZones.emplace_back(enemyKing, piece, a, p, v, false);
            };
            for (const Vec2i a :
                 board.CalculatePieceAttacks(piece, p.x, p.y, TowerTier(board, p))) {
                const Piece* q = Top(board, a);
                const int t = TowerTier(board, a);
                if (q == nullptr) {
                    tryTier(a, 1);
                } else if (q->owner == cp) {
                    const int u = std::clamp(t + 1, 0, 2);
                    tryTier(a, u);
                    tryTier(a, std::clamp(u - 1, 1, 2));
                } else {
                    tryTier(a, t);
                }
            }
        }
    }

    in.backline = GetRearRows(board);
    const int n = Tiles(board);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const Piece* p = Top(board, {x, y});
            if (p != nullptr && p->owner == cp && IsLost(board, {x, y}, cp, op))
                in.oldHighestAttackedPiece = std::max(in.oldHighestAttackedPiece, Score(p));
        }
    return in;
}

// 1 when the threat is harmless, 0 when it is dangerous, -1 when it leaves the side to move
// without any movable piece.
int AI2::ThreatOutcome(const BoardView& newBoard, const CheckZone& zone, int cp, int op,
                       int hanging) {
    // A plain copy into the kept scratch board reuses its buffers; the recomputation below
    // rebuilds everything a clone would leave empty.
    if (!threatBoard_)
        threatBoard_.emplace(newBoard);
    else
        *threatBoard_ = newBoard;
    BoardView& b = *threatBoard_;
    b.table.RemovePiece(zone.piecePos);
    b.table.AddPiece(zone.piece, zone.attackPos.x, zone.attackPos.y, zone.tier);
    b.UpdateBoardStats();
    if (Movable(b, cp).empty()) return -1;
    if (GetPlayerTrades(b, zone.attackPos, cp, op) > 0) return 1;
    if (hanging == 0 && Attackers(b, op, zone.attackPos) == 0) return 1;
    return 0;
}

// What the steps of one candidate's evaluation share: the move, the two boards and what the
// earlier steps found.
struct AI2::Scoring {
    const BoardView& oldBoard;
    const BoardView& newBoard;
    Piece* movedPiece;
    Piece* otherPiece;
    Vec2i oldPos, newPos;
    int level;
    const DecisionInputs& inputs;
    int cp, op, n;
    Vec2i ownKing, enemyKing;
    int trades;      // the exchange measure on the destination
    int enemyAvail;  // the opponent's available pieces
    PlannedMove r;
    int hanging = 0;       // the own highest lost piece's worth times how many there are
    int enemyHanging = 0;  // the opponent's highest lost piece (full evaluation)
    RearRows newBack = EmptyRearRows();
    int newTier = 0;
};

PlannedMove AI2::CalculateMoveScore(const BoardView& oldBoard, const BoardView& newBoard,
                                    Piece* movedPiece, Piece* otherPiece, Vec2i oldPos,
                                    Vec2i newPos, int level, const DecisionInputs& inputs,
                                    int otherPlayer) {
    const int cp = movedPiece->owner;
    Scoring s{oldBoard,
              newBoard,
              movedPiece,
              otherPiece,
              oldPos,
              newPos,
              level,
              inputs,
              cp,
              otherPlayer,
              Tiles(newBoard),
              KingSquare(newBoard, cp),
              KingSquare(newBoard, otherPlayer),
              GetTrades(newBoard, newPos, cp, otherPlayer),
              newBoard.GetAvailablePiecesCount(otherPlayer),
              PlannedMove(movedPiece, oldPos, newPos, 0)};
    s.r.safeMove = true;
    s.r.wasSafe = oldPos == newPos || !IsLost(oldBoard, oldPos, cp, otherPlayer);
    s.r.capture = otherPiece != nullptr && otherPiece->owner == otherPlayer;

    ScanSquares(s);
    if (!WeighKingThreats(s)) return s.r;
    WeighStacking(s);
    if (!WeighTrade(s)) PullTowardsEnemyKing(s);
    WeighCapture(s);
    bool boxEnded = false;
    s.r.score += KingBox(oldBoard, newBoard, s.r, otherPiece, oldPos, level,
                         inputs.oldHighestAttackedPiece, cp, otherPlayer, boxEnded);
    WeighCheck(s);
    s.r.score += WEIGHTS.attackedEnemyMaterial * s.r.attackedEnemyPieces +
                 WEIGHTS.safeZone * s.r.safeZones -
                 WEIGHTS.attackedOwnMaterial * s.r.attackedPieces;
    if (level <= 2) {
        s.r.score -= WEIGHTS.hangingQuick * s.hanging;
        return s.r;
    }
    WeighHangingMaterial(s);
    WeighFollowUp(s);
    return s.r;
}

// Every square of the new board: the own and the opponent's lost pieces, the rear rows, and the
// squares (with the material on them) that each side wins or loses.
void AI2::ScanSquares(Scoring& s) const {
    PlannedMove& r = s.r;
    int hangH = 0, hangN = 1;
    for (int x = 0; x < s.n; ++x) {
        for (int y = 0; y < s.n; ++y) {
            const Vec2i q{x, y};
            const Piece* p = Top(s.newBoard, q);
            if (p != nullptr) AddToRearRows(s.newBack, p->owner, x, y);
            if (p != nullptr && p->owner == s.cp && IsLost(s.newBoard, q, s.cp, s.op)) {
                const int v = Score(p);
                if (v > hangH) {
                    hangH = v;
                    hangN = 1;
                } else if (v == hangH) {
                    ++hangN;
                }
            } else if (s.level >= 3 && p != nullptr && p->owner == s.op &&
                       IsLost(s.newBoard, q, s.op, s.cp)) {
                // (the opponent's lost pieces count only in the full evaluation)
                s.enemyHanging = std::max(s.enemyHanging, Score(p));
            }
            const int g = GetPlayerTrades(s.newBoard, q, s.cp, s.op);
            if (g > 0) {
                r.safeZones += 1;
                if (p != nullptr && p->owner == s.op) r.attackedEnemyPieces += Score(p);
                if (p != nullptr && p->owner == s.cp) r.protectedPieces += Score(p);
            } else if (g < 0) {
                r.dangerZones += 1;
                if (p != nullptr && p->owner == s.cp) r.attackedPieces += Score(p);
            }
        }
    }
    s.hanging = hangH * hangN;
}

// The opponent's threats against the own king that the move leaves standing; false when one
// of them leaves the side without any move (the score is then final).
bool AI2::WeighKingThreats(Scoring& s) {
    PlannedMove& r = s.r;
    for (const CheckZone& z : s.inputs.checkZones) {
        if (s.movedPiece->type == KING && s.oldPos == z.pos) r.wasSafe = false;
        if (!Contains(Movable(s.newBoard, s.op), z.piecePos) || z.pos != s.ownKing) continue;
        if (GetPlayerTrades(s.newBoard, z.attackPos, s.cp, s.op) >= 1) continue;
        const int outcome = ThreatOutcome(s.newBoard, z, s.cp, s.op, s.hanging);
        if (outcome < 0) {
            r.score -= WEIGHTS.maxScore;
            return false;
        }
        if (outcome == 0) r.safeMove = false;
    }
    if (!r.safeMove) {
        r.score -= WEIGHTS.unsafeKing;
        r.safeMove = true;
    }
    return true;
}

// A lone piece next to the enemy king and away from its own counts one trade less; stacks that
// waste a piece, and a tower left lost below the moved piece, are penalised.
void AI2::WeighStacking(Scoring& s) const {
    PlannedMove& r = s.r;
    if (s.trades <= 1 && TowerTier(s.newBoard, s.newPos) == 0 &&
        Distance(s.newPos, s.enemyKing) <= 1.5 && Distance(s.newPos, s.ownKing) >= 1.5)
        s.trades -= 1;

    s.newTier = TowerTier(s.newBoard, s.newPos);
    const Piece* under = s.newTier >= 1 ? PieceAt(s.newBoard, s.newPos, s.newTier - 1) : nullptr;
    if (s.level >= 3 && under != nullptr && s.movedPiece->type == ARCHER && under->type == ARCHER &&
        s.otherPiece != nullptr && s.otherPiece->owner == s.cp)
        r.score -= WEIGHTS.wastedStack;
    if (under != nullptr && under->owner == s.cp && s.movedPiece->type == PAWN &&
        (s.newPos.x == 1 || s.newPos.x == s.n - 1))
        r.score -= WEIGHTS.wastedStack;
    if (IsSubpieceAttacked(s.newBoard, s.oldPos, s.cp, s.op)) {
        const Piece* v = Top(s.newBoard, s.oldPos);
        if (Score(v) >= Score(s.movedPiece) ||
            GetPlayerTrades(s.newBoard, s.oldPos, s.cp, s.op) < 0 ||
            Attacks(s.newBoard, s.cp, s.enemyKing))
            r.score -= WEIGHTS.wastedStack;
    }
}

// The exchange on the destination: a winning or even one is weighed by what the move leaves
// behind and, while the opponent has many pieces, by the king's shelter and the advance; a
// losing one is a bad move unless it trades a small piece for a big one. True when the
// endgame pull is not to be weighed.
bool AI2::WeighTrade(Scoring& s) const {
    PlannedMove& r = s.r;
    const RearRows& backline = s.inputs.backline;
    const int cp = s.cp, op = s.op, level = s.level, n = s.n;
    const Vec2i oldPos = s.oldPos, newPos = s.newPos;
    const Piece* movedPiece = s.movedPiece;
    const Piece* otherPiece = s.otherPiece;

    if (s.trades < 0) {
        const bool spared = level >= 3 && otherPiece != nullptr && otherPiece->owner == op &&
                            Score(movedPiece) <= 3 &&
                            (Score(otherPiece) >= 7 || Attackers(s.newBoard, cp, oldPos) == 0);
        if (!spared) {
            r.score -= WEIGHTS.badMove;
            if (!r.wasSafe && Attackers(s.newBoard, op, oldPos) == 0 && !r.capture)
                r.score += WEIGHTS.badMove;
            r.safeMove = false;
        }
        return false;
    }

    // The tier the piece stood on before the move (-1 for a reserve piece).
    int oldTier = -1;
    for (int z = 0; z < 3; ++z)
        if (PieceAt(s.oldBoard, oldPos, z) == movedPiece) oldTier = z;

    const Attack& onKing = Cell(s.newBoard, cp, s.enemyKing);
    const bool moverAttacksKing =
        std::find(onKing.pieces.begin(), onKing.pieces.end(), movedPiece) != onKing.pieces.end();
    const Piece* w = oldTier >= 1 ? PieceAt(s.oldBoard, oldPos, oldTier - 1) : nullptr;
    if (onKing.attacks > 0 && !moverAttacksKing && oldTier >= 1 &&
        GetPlayerTrades(s.oldBoard, newPos, cp, op) <= 0 && s.newTier <= 1) {
        r.score -= WEIGHTS.badMove;
        return false;
    }
    if (w != nullptr && w->owner == op && r.wasSafe &&
        !(level >= 3 && otherPiece != nullptr && otherPiece->owner == op &&
          Score(otherPiece) > Score(w))) {
        r.score -= WEIGHTS.badMove;
        return false;
    }
    if (!r.wasSafe && movedPiece->type == KING) {
        // Back towards the nearest file of the own rear row.
        auto onBoardRow = [&](int y) { return backline[cp][y] >= 0 && backline[cp][y] < n; };
        int c = oldPos.y;
        double best = 100;
        for (int y = oldPos.y - 1; y >= 0; --y)
            if (onBoardRow(y)) {
                c = y;
                best = Distance(oldPos, {backline[cp][y], y});
                break;
            }
        for (int y = oldPos.y + 1; y < n; ++y)
            if (onBoardRow(y)) {
                if (Distance(oldPos, {backline[cp][y], y}) < best) c = y;
                break;
            }
        r.score -=
            static_cast<int>(WEIGHTS.kingShelterDistance * Distance(newPos, {backline[cp][c], c}));
    }
    if (s.enemyAvail < WEIGHTS.endgamePieces) return false;
    if (oldPos != newPos) {
        const RearRows& newBack = s.newBack;
        if (cp == 1) {
            if (!r.wasSafe && newPos.x >= oldPos.x) r.score += WEIGHTS.advance;
            if (level >= 3 && r.wasSafe && movedPiece->type != KING &&
                newBack[1][oldPos.y] < backline[1][oldPos.y] && newPos.x < oldPos.x && newPos.x > 4)
                r.score += WEIGHTS.advance;
        } else {
            if (!r.wasSafe && newPos.x <= oldPos.x) r.score += WEIGHTS.advance;
            if (level >= 3 && r.wasSafe && movedPiece->type != KING &&
                backline[0][oldPos.y] < newBack[0][oldPos.y] && newPos.x > oldPos.x &&
                newPos.x <= 3)
                r.score += WEIGHTS.advance;
        }
    }
    return true;
}

// The endgame: every movable piece is pulled towards the enemy king.
void AI2::PullTowardsEnemyKing(Scoring& s) const {
    if (s.enemyAvail >= WEIGHTS.endgamePieces) return;
    for (const Vec2i q : Movable(s.newBoard, s.cp)) {
        const Piece* p = Top(s.newBoard, q);
        const int z = TowerTier(s.newBoard, q);
        if (Score(p) <= 2 && z == 0) continue;
        s.r.score -=
            (z + 1) * static_cast<int>((Distance(s.enemyKing, q) - 1) * WEIGHTS.endgamePull);
    }
}

void AI2::WeighCapture(Scoring& s) const {
    if (s.otherPiece == nullptr || s.otherPiece->owner == s.cp) return;
    s.r.score +=
        (Score(s.otherPiece) * WEIGHTS.captureWorth - Score(s.movedPiece)) * WEIGHTS.captureScale +
        WEIGHTS.capture;
    s.r.capture = true;
}

// A check that holds (the destination is won, or even and not attacked), a double check and a
// mate; a check that can be answered, or a position that stalls the opponent for nothing.
void AI2::WeighCheck(Scoring& s) const {
    PlannedMove& r = s.r;
    const Attack& onKing = Cell(s.newBoard, s.cp, s.enemyKing);
    const bool enemyStuck = Movable(s.newBoard, s.op).empty();
    if (onKing.attacks >= 1 &&
        (s.trades >= 1 || (s.trades == 0 && Attackers(s.newBoard, s.op, s.newPos) == 0))) {
        r.check = true;
        r.score += WEIGHTS.check;
        if (onKing.attacks > 1) r.score += WEIGHTS.doubleCheck;
        if (enemyStuck) r.score += WEIGHTS.maxScore;
        return;
    }
    if (enemyStuck && Movable(s.newBoard, s.cp).size() > 3) r.score -= WEIGHTS.badMove;
    if (onKing.attacks >= 1) {
        r.score -= WEIGHTS.wastedStack;
        s.hanging = std::max(s.hanging, s.inputs.oldHighestAttackedPiece);
    }
}

// The full evaluation's material: the opponent's lost pieces against the own (doubled when
// nothing was lost before the move), and the kings close together.
void AI2::WeighHangingMaterial(Scoring& s) const {
    const int oldHighest = s.inputs.oldHighestAttackedPiece;
    const int hangingWeighted = s.hanging > 0 && oldHighest == 0 ? 2 * s.hanging : s.hanging;
    s.r.score += WEIGHTS.material * s.enemyHanging - WEIGHTS.hangingFull * hangingWeighted;
    if (Distance(s.ownKing, s.enemyKing) < 2.5) s.r.score += WEIGHTS.attacked;
}

// The full evaluation's follow-up: the moved piece can reach the enemy king with its next
// move from a square the opponent does not attack, or the move opens or closes one of the
// own checking squares.
void AI2::WeighFollowUp(Scoring& s) const {
    const BoardView& newBoard = s.newBoard;
    if (s.movedPiece->type != KING && !Attacks(newBoard, s.cp, s.enemyKing)) {
        for (const Vec2i m :
             newBoard.CalculateMoves(s.movedPiece, s.newPos.x, s.newPos.y, s.newTier)) {
            if (Attackers(newBoard, s.op, m) > 0) continue;
            const Piece* q = Top(newBoard, m);
            const int tier = q == nullptr       ? 0
                             : q->owner == s.cp ? TowerTier(newBoard, m) + 1
                                                : TowerTier(newBoard, m);
            if (Contains(newBoard.CalculatePieceAttacks(s.movedPiece, m.x, m.y, tier),
                         s.enemyKing)) {
                s.r.score += WEIGHTS.attacked;
                return;
            }
        }
    }
    for (const CheckZone& z : s.inputs.opponentCheckZones) {
        if (TowerTier(newBoard, z.attackPos) + 1 == z.tier &&
            Top(newBoard, z.piecePos) == z.piece &&
            (s.newPos == z.attackPos || s.oldPos == z.attackPos))
            s.r.score += WEIGHTS.attacked;
    }
}

// The box around the enemy king: bonus for neighbours that are blocked or covered and for a
// king with no free square beyond them; penalties when the covering pieces are themselves lost.
int AI2::KingBox(const BoardView& oldBoard, const BoardView& newBoard, const PlannedMove& r,
                 const Piece* otherPiece, Vec2i oldPos, int level, int oldHighest, int cp, int op,
                 bool& ended) {
    const Vec2i king = KingSquare(newBoard, op);
    int blocked = 0;
    bool boxed = true;
    int penalty = 0;
    ended = false;
    const int n = Tiles(newBoard);

    for (const Vec2i s : KingNeighboursOf(king, newBoard)) {
        const Piece* p = Top(newBoard, s);
        if (Attacks(newBoard, cp, s) || p != nullptr) {
            blocked += 1;
        } else if (boxed) {
            const int dx = s.x - king.x, dy = s.y - king.y;
            bool lookEnded = false;
            for (int part = 0; part < 2 && !lookEnded && !ended; ++part) {
                if (part == 0 && dx == 0) continue;
                if (part == 1 && dy == 0) continue;
                for (int j = -1; j <= 1 && !lookEnded && !ended; ++j) {
                    const Vec2i q = part == 0 ? Vec2i{s.x + dx, s.y + j} : Vec2i{s.x + j, s.y + dy};
                    if (q.x < 0 || q.y < 0 || q.x >= n || q.y >= n) continue;
                    if (!Attacks(newBoard, cp, q) && Top(newBoard, q) == nullptr) {
                        boxed = false;
                        lookEnded = true;
                        break;
                    }
                    const Attack& cell = Cell(newBoard, cp, q);
                    for (size_t i = 0; i < cell.pieces.size(); ++i) {
                        const Vec2i a = cell.positions[i];
                        if (!IsLost(newBoard, a, cp, op)) continue;
                        const int worth = Score(cell.pieces[i]);
                        if (part == 0) {
                            if (level <= 2 || (worth >= oldHighest && !r.capture &&
                                               !IsLost(oldBoard, a, cp, op) && a == oldPos))
                                penalty -= WEIGHTS.lostBoxCover;
                        } else {
                            if (level >= 3 && TowerTier(newBoard, a) < TowerTier(oldBoard, a))
                                continue;
                            if (!(level >= 3 && (worth < oldHighest || r.capture)))
                                penalty -= WEIGHTS.lostBoxCover;
                        }
                        ended = true;
                        break;
                    }
                }
            }
            if (ended) return penalty;
        }
        if (p != nullptr && p->owner == cp && IsLost(newBoard, s, cp, op)) {
            if (level <= 2 || (Score(p) >= oldHighest && !r.capture))
                penalty -= WEIGHTS.lostBoxCover;
            ended = true;
            return penalty;
        }
        const Attack& cell = Cell(newBoard, cp, s);
        for (size_t i = 0; i < cell.pieces.size(); ++i) {
            const Vec2i a = cell.positions[i];
            if (!IsLost(newBoard, a, cp, op)) continue;
            const int worth = Score(cell.pieces[i]);
            if (level <= 2) {
                ended = true;
                return penalty - WEIGHTS.lostBoxCover;
            }
            if (!r.capture) {
                if (worth >= oldHighest) penalty -= WEIGHTS.lostBoxCover;
                ended = true;
                return penalty;
            }
            if (worth < Score(otherPiece)) continue;
            ended = true;
            return penalty;
        }
    }
    return penalty + blocked * WEIGHTS.blockedNeighbour + (boxed ? WEIGHTS.closedBox : 0);
}

}  // namespace stackmate
