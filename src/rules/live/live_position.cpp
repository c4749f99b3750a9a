// The live form's entry points over the position core.
#include "rules/live/live_position.h"

#include "rules/patterns.h"

namespace stackmate {

namespace {

// Off the board, so it can never equal a real square. As the first entry of a list it means that
// the squares after it are the forbidden ones.
constexpr Vec2i EXCLUSION_MARKER{-1, -1};

}  // namespace

// Leaves lastCells_ alone: PositionOf checks each hint against the table, so old entries do no
// harm once the cells are null. The king pieces also stay set, and KingSquare gives {-1, -1} for
// them until they are placed again.
void LivePosition::Clear() {
    for (auto& rank : table.table)
        for (auto& tower : rank)
            tower.fill(nullptr);
    ResetAttacks();
    for (int side = 0; side < 2; ++side) {
        chessZones[side].clear();
        GeneralBugs[side].clear();
    }
}

// Const because the const queries call it before they read table.kingPos. The cast is valid only
// while no LivePosition object is itself declared const.
void LivePosition::SyncKings() const {
    // The squares are derived data of this (never const) position.
    auto& squares = const_cast<std::array<Vec2i, 2>&>(table.kingPos);
    for (int side = 0; side < 2; ++side)
        squares[side] = KingSquare(side);
}

// A cell outside the board or the tower is ignored without a report. Emptying a cell leaves the
// old piece's hint behind, which PositionOf rejects because the cell no longer holds that piece.
// The attack matrix is not recomputed here.
void LivePosition::SetCell(Vec3i cell, Piece* piece) {
    if (!table.ValidatePos(cell.x, cell.y) || cell.z < 0 || cell.z >= TOWER_TIERS) return;
    table.table[cell.x][cell.y][cell.z] = piece;
    Remember(piece, cell);
}

bool LivePosition::DoMove(Piece* piece, Vec3i from, Vec2i to, std::vector<PlayerTurns>& history,
                          Piece* promoted) {
    if (!Position::DoMove(piece, from, to, history, promoted)) return false;
    const PlayerTurns& turn = history.back();
    // After a promotion the new piece stands on the destination, not the pawn, so the cell must be
    // remembered for the promoted piece.
    Remember(turn.promoted != nullptr ? turn.promoted : piece, turn.destinationPos);
    return true;
}

bool LivePosition::DoDrop(Piece* piece, Vec2i to, std::vector<PlayerTurns>& history) {
    if (!Position::DoDrop(piece, to, history)) return false;
    // Marks drops made in the two setup phases. It reads game_state as it is now, so the phase
    // must not be advanced before this call.
    history.back().placement = game_state == PLACE_KINGS || game_state == PLACE_PIECES;
    Remember(piece, history.back().originalPos);
    return true;
}

void LivePosition::UndoTurn(const PlayerTurns& turn) {
    Position::UndoTurn(turn);
    // Undoing a drop takes the piece off the table, so there is no cell to remember. Its old hint
    // fails the check in PositionOf.
    if (turn.type == NEW_PIECE) return;
    Remember(turn.piece, turn.originalPos);
    if (turn.type == CAPTURE) Remember(turn.otherPiece, turn.destinationPos);
}

// Grows the list on demand: id 5 on an empty list makes six entries, with 0 to 4 at tier -1, which
// PositionOf takes as unknown. A piece with a negative id is not cached and is searched for on
// every lookup.
void LivePosition::Remember(const Piece* piece, Vec3i cell) const {
    if (piece == nullptr || piece->id < 0) return;
    if (static_cast<size_t>(piece->id) >= lastCells_.size())
        lastCells_.resize(piece->id + 1, Vec3i{-1, -1, -1});
    lastCells_[piece->id] = cell;
}

// The slow path of PositionOf. A miss is not remembered, so asking for a piece in a reserve walks
// the whole table each time.
Vec3i LivePosition::Search(const Piece* piece) const {
    constexpr Vec3i NOT_ON_TABLE{-1, -1, -1};
    if (piece == nullptr) return NOT_ON_TABLE;
    for (int x = 0; x < table.tiles; ++x)
        for (int y = 0; y < table.tiles; ++y)
            for (int z = 0; z < TOWER_TIERS; ++z) {
                if (table.table[x][y][z] != piece) continue;
                const Vec3i c{x, y, z};
                Remember(piece, c);
                return c;
            }
    return NOT_ON_TABLE;
}

Piece* LivePosition::GetSubpiece(const Piece* piece) const {
    const std::optional<Vec3i> p = Find(piece);
    if (!p || p->z <= 0) return nullptr;
    return table.table[p->x][p->y][p->z - 1];
}

Vec2i LivePosition::KingSquare(int side) const {
    const Vec3i p = PositionOf(kings[side]);
    return {p.x, p.y};  // {-1, -1} off the table
}

// ----- attacks -----

bool LivePosition::CalculateAttacksMatrix(int currentPlayer) {
    // Refreshes one side's half of the matrix; the other half keeps the result of its own last
    // pass. After the table changes, both sides must be computed before queries that compare them,
    // such as GetAttackTrades. While kings are being placed it returns early and leaves the matrix
    // as it was.
    SyncKings();
    if (game_state == PLACE_KINGS) return false;
    const int enemy = OtherPlayer(currentPlayer);
    // TopAt reads this capture, so it must follow the last table change and come before the loop
    // below.
    CaptureTops();
    for (auto& rank : attacks[currentPlayer])
        for (Attack& cell : rank)
            cell.Reset();
    // The check lines kept are those of the last side computed: the side to move, as the
    // hand-over computes the mover first.
    chessZones[0].clear();
    chessZones[1].clear();
    GeneralBugs[enemy].clear();
    for (int x = 0; x < table.tiles; ++x)
        for (int y = 0; y < table.tiles; ++y) {
            const Top& top = TopAt({x, y});
            if (top.piece != nullptr && top.piece->owner == currentPlayer)
                CalculateAttacks(top.piece, {x, y, top.tier});
        }
    AddAttacksFromUnderKing(currentPlayer);
    return KingAttacks(enemy) > 0;
}

// Unlike CalculateAttacksMatrix this resets nothing, so the piece's attacks are added to what the
// matrix already holds.
void LivePosition::CalculateAttacks(const Piece* piece) {
    const std::optional<Vec3i> p = Find(piece);
    if (!p) return;
    SyncKings();
    CaptureTops();
    CalculateAttacks(piece, *p);
}

void LivePosition::CalculateAttacks(const Piece* piece, Vec3i at) {
    AddAttacks(piece, piece->type, at.x, at.y, at.z, nullptr);
}

// Tests the piece as if it stood upTier tiers higher on its square: from tier 0 with upTier 1 it
// is judged as on tier 1. The sum is not range-checked here. For a piece off the table the result
// is 0 and dir is {0, 0}.
int LivePosition::IsPieceAttackingKing(const Piece* piece, Vec2i& dir, int upTier) const {
    dir = {0, 0};
    const std::optional<Vec3i> p = Find(piece);
    if (!p) return 0;
    SyncKings();
    return ReachesKing(piece, p->x, p->y, p->z + upTier, &dir);
}

int LivePosition::IsPieceAttackingKing(const Piece* piece, int upTier) const {
    Vec2i dir;
    return IsPieceAttackingKing(piece, dir, upTier);
}

// Here currentPlayer is the defender and the enemy's half is read. In GetAttackDirections and
// GetPositionAttacks below, currentPlayer is the attacker.
bool LivePosition::IsPieceAttacked(int currentPlayer, Vec2i pos) const {
    return table.ValidatePos(pos) && attacks[OtherPlayer(currentPlayer)][pos.x][pos.y].attacks > 0;
}

std::vector<Vec2i> LivePosition::GetAttackDirections(int currentPlayer, Vec2i pos) const {
    if (!table.ValidatePos(pos)) return {};
    return attacks[currentPlayer][pos.x][pos.y].GetDirections();
}

int LivePosition::GetPositionAttacks(int currentPlayer, Vec2i pos) const {
    if (!table.ValidatePos(pos)) return 0;
    return attacks[currentPlayer][pos.x][pos.y].attacks;
}

std::vector<Piece*> LivePosition::GetAttackedPieces(int currentPlayer) const {
    std::vector<Piece*> result;
    if (pieces == nullptr) return result;
    const int enemy = OtherPlayer(currentPlayer);
    for (Piece* piece : *pieces) {
        if (piece->owner != currentPlayer) continue;
        const Vec2i s = SquareOf(piece);
        if (GetPiece(s) != piece) continue;  // not on the table, or under another piece
        // Strictly fewer own attacks than enemy ones: 1 against 2 lists the piece, 2 against 2
        // does not.
        if (attacks[currentPlayer][s.x][s.y].attacks < attacks[enemy][s.x][s.y].attacks)
            result.push_back(piece);
    }
    return result;
}

AttackTrades LivePosition::GetAttackTrades(int currentPlayer) const {
    // Zeroed first, so on a board smaller than 9 x 9 the squares beyond its edge read 0.
    AttackTrades trades{};
    const int enemy = OtherPlayer(currentPlayer);
    for (int x = 0; x < table.tiles; ++x)
        for (int y = 0; y < table.tiles; ++y)
            trades[x][y] = attacks[currentPlayer][x][y].attacks - attacks[enemy][x][y].attacks;
    return trades;
}

// ----- moves -----

std::vector<Vec2i> LivePosition::CalculateMoves(const Piece* piece) const {
    if (piece == nullptr) return {};
    return CalculateMoves(piece, PositionOf(piece));
}

std::vector<Vec2i> LivePosition::CalculateMoves(const Piece* piece, Vec3i pos) const {
    std::vector<Vec2i> result;
    CalculateMoves(piece, pos, &result);
    return result;
}

bool LivePosition::CalculateMoves(const Piece* piece, Vec3i pos, std::vector<Vec2i>* out) const {
    if (piece == nullptr) return false;
    // In build mode the list holds forbidden squares behind the marker, not moves, and the answer
    // is true without looking at the board.
    if (game_type == BUILDMODE) {
        if (out != nullptr) AppendFreePlacementExclusions(piece, *out);
        return true;
    }
    SyncKings();
    // Chooses whose check lines limit the piece. The choice matters when the piece does not belong
    // to the side to move.
    const int checkSide = form::CheckLinesOfSideToMove(Form()) ? player : piece->owner;
    return WalkMoves(piece, pos.x, pos.y, pos.z, checkSide, out);
}

void LivePosition::AppendFreePlacementExclusions(const Piece* piece,
                                                 std::vector<Vec2i>& out) const {
    // Every square but a full tower, a king's square and, for a fortress, any occupied one.
    out.push_back(EXCLUSION_MARKER);
    if (pieces != nullptr)
        for (const Piece* q : *pieces) {
            if (q == piece) continue;
            // Tier 2 is the top of a tower, so a piece there means the tower is full. For a
            // fortress each piece of a stack adds its square, so a stack of three lists it three
            // times.
            if (const std::optional<Vec3i> at = Find(q);
                at && (at->z == 2 || piece->type == FORTRESS))
                out.push_back({at->x, at->y});
        }
    for (int side = 0; side < 2; ++side)
        if (const Vec2i king = KingSquare(side); table.ValidatePos(king)) out.push_back(king);
}

std::vector<Piece*> LivePosition::GetMovablePieces(int color) const {
    std::vector<Piece*> result;
    if (game_state != FREE_MOVES || pieces == nullptr) return result;
    SyncKings();
    for (Piece* piece : *pieces) {
        if (piece->owner != color) continue;
        const Vec3i p = PositionOf(piece);
        // Only the top of a tower can move. A piece off the table has square {-1, -1}, where
        // GetPiece finds nothing, so it is skipped too.
        if (GetPiece({p.x, p.y}) != piece) continue;
        // With no list to fill, the walk stops at the first move found, which is enough here.
        if (CalculateMoves(piece, p, nullptr)) result.push_back(piece);
    }
    return result;
}

// ----- drops -----

std::vector<Vec2i> LivePosition::CalculateSpawnPositions(const Piece* piece) const {
    std::vector<Vec2i> result;
    if (piece == nullptr) return result;
    const int o = piece->owner, e = OtherPlayer(o);
    SyncKings();

    // These modes come before the check test, so a check does not limit their drops. The caller
    // must look for the marker at the front, since the list names forbidden squares.
    if (game_type == PRACTICE || game_type == BUILDMODE) {
        AppendFreePlacementExclusions(piece, result);
        return result;
    }

    // The attack count comes from the last CalculateAttacksMatrix of the enemy side, so that pass
    // must be up to date; only the king's square is refreshed here.
    const Vec2i king = table.kingPos[player];
    if (game_state != PLACE_KINGS && table.ValidatePos(king) &&
        attacks[e][king.x][king.y].attacks > 0) {
        // The blocking drop obeys the same exclusions as on a board copy (the revised rules'
        // pawn rule is not one of them).
        AppendBlockingDrops(*piece, player, result);
        return result;
    }

    // In free play the form decides whether the CalculateChessSpawns squares are removed. During
    // setup, below, they are removed in every form, and the ranks come from HomeRanks instead of
    // DropRanks.
    if (game_state == FREE_MOVES) {
        const std::vector<Vec2i> removed = form::ChessSpawnRemovalInFreePlay(Form())
                                               ? CalculateChessSpawns(piece)
                                               : std::vector<Vec2i>{};
        AppendDropSquares(*piece, DropRanks(o, table.tiles, formatType),
                          formatType == REVISED_FORMAT, removed, result);
        return result;
    }

    if (piece->type == CAPTAIN) return CAPTAIN_CalculateSpawnPositions(piece);
    AppendDropSquares(*piece, HomeRanks(o, table.tiles), false, CalculateChessSpawns(piece),
                      result);
    return result;
}

// The order of the tests matters. King placement ignores the piece limit, while practice and build
// mode obey it but skip the check, ended-game and script tests.
bool LivePosition::CanSpawn(int currentPlayer, bool scriptAllowsMove) const {
    if (game_state == PLACE_KINGS) return true;
    if (table.piecesCount[currentPlayer] > MAX_PLACED_PIECES - 1) return false;
    if (game_type == PRACTICE || game_type == BUILDMODE) return true;
    SyncKings();
    // One attack on the king still allows a drop, which CalculateSpawnPositions limits to blocking
    // squares; two or more forbid it.
    if (KingAttacks(currentPlayer) > 1 || game_state == ENDED) return false;
    if (game_type == TUTORIAL && !scriptAllowsMove) return false;
    return true;
}

}  // namespace stackmate
