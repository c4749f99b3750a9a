// Where a position lets a reserve piece enter the board.
#include "rules/patterns.h"
#include "rules/position.h"
#include "rules/square_list.h"

namespace stackmate {

// Joins the squares of the check lines against `side` rather than intersecting them, so the result
// blocks the check only while a single line is in force. CalculateSpawnPositions calls it when
// exactly one attack is counted.
void Position::AppendBlockingDrops(const Piece& piece, int side, std::vector<Vec2i>& out) const {
    const Vec2i king = table.kingPos[side];
    std::vector<Vec2i> candidates;
    for (const Restrictions& line : chessZones[side])
        line.AppendSpawnRestrictions(side, king, candidates);
    // The candidates were filtered by rank zone only, so ValidatePos has to come before the table
    // is indexed. The attacker's own square is a candidate too and drops out here, since its top
    // piece is an enemy.
    for (const Vec2i s : candidates)
        if (table.ValidatePos(s) && !BlockingSpawnExcluded(table.table[s.x][s.y], piece))
            out.push_back(s);
}

void Position::AppendDropSquares(const Piece& piece, RankRange ranks, bool enemyTops,
                                 const std::vector<Vec2i>& removed, std::vector<Vec2i>& out) const {
    const int e = OtherPlayer(piece.owner);
    for (int x = ranks.from; x <= ranks.to; ++x)
        for (int y = 0; y < table.tiles; ++y) {
            if (SpawnExcluded(table.table[x][y], piece, formatType == REVISED_FORMAT)) continue;
            const Piece* top = table.GetPiece(x, y);
            // Own tops that get this far stand on tier 0 or 1, as SpawnExcluded has already turned
            // away full towers and kings.
            if (top != nullptr && top->owner == e && !enemyTops) continue;
            if (Contains(removed, {x, y})) continue;
            out.push_back({x, y});
        }
}

// Lists the squares from which the dropped piece would attack the enemy king; AppendDropSquares
// then leaves them out. Duplicates are not filtered, which does not matter to a membership test.
std::vector<Vec2i> Position::CalculateChessSpawns(const Piece* piece) const {
    std::vector<Vec2i> list;
    if (piece == nullptr || piece->type < 0 || piece->type >= GetPiecesTypes()) return list;
    const int o = piece->owner;
    const int kind = piece->type;
    const Vec2i king = table.kingPos[OtherPlayer(o)];
    if (!table.ValidatePos(king)) return list;
    if (form::FortressSparesRaisedKing(Form()) && kind == FORTRESS &&
        table.GetTowerTier(king.x, king.y) > 0)
        return list;
    const PieceType& row = Patterns()[kind];
    for (int i = 0; i < TOWER_TIERS; ++i)
        for (const Vec3i& step : row.moves[i].pos) {
            if (step.z < 0) continue;
            // Walk outwards from the king against the step: where the piece would reach it.
            const Vec2i d = StepDirection(step, o);
            // With d = (1, 0) and the king on (6, 4), the walk goes by (-1, 0) and meets (5, 4)
            // first.
            WalkStep(king, {-d.x, -d.y}, step.z, table.tiles, [&](Vec2i s, int) {
                const int h = table.GetTowerTier(s.x, s.y);
                if (table.IsPositionOnSpawn(s, o)) {
                    if (h >= 0) {
                        // The piece would land on top of the tower: on a lone piece h is 0, so the
                        // pattern of tier i must apply at tier 1. The tower then hides the squares
                        // behind it, hence the stop.
                        if (IsMoveAdditive(kind, i, h + 1)) list.push_back(s);
                        return Walk::STOP;
                    }
                    // On an empty square the piece lands on tier 0, so only that tier's pattern
                    // counts.
                    if (i == 0) list.push_back(s);
                    return Walk::NEXT;
                }
                // A tower outside the spawn area adds no square but still ends the line.
                return h >= 0 ? Walk::STOP : Walk::NEXT;
            });
        }
    return list;
}

std::vector<Vec2i> Position::CAPTAIN_CalculateSpawnPositions(const Piece* piece) const {
    std::vector<Vec2i> list;
    if (piece == nullptr) return list;
    const int o = piece->owner;
    const RankRange home = HomeRanks(o, table.tiles);
    for (int x = home.from; x <= home.to; ++x)
        for (int y = 0; y < table.tiles; ++y) {
            const auto [top, topTier] = table.GetPieceWithTier(x, y);
            if (top != nullptr) {
                // A top tier below 2 leaves room for one more piece.
                if (topTier < 2 && top->type != KING && top->owner == o &&
                    ReachesKing(top, x, y, topTier + 1, nullptr) == 0)
                    list.push_back({x, y});
            } else if (!CaptainHitsKing(o, x, y)) {
                list.push_back({x, y});
            }
        }
    return list;
}

// Looks at the tier 0 pattern and one stride per step, ignoring the step's length, because it is
// asked about empty squares only. With d = (1, 0), a captain on (2, 4) hits a king on (3, 4).
bool Position::CaptainHitsKing(int currentPlayer, int x, int y) const {
    const Vec2i king = table.kingPos[OtherPlayer(currentPlayer)];
    for (const Vec3i& step : Patterns()[CAPTAIN].moves[0].pos) {
        const Vec2i d = StepDirection(step, currentPlayer);
        if (Vec2i{x + d.x, y + d.y} == king) return true;
    }
    return false;
}

}  // namespace stackmate
