#include "game/live_legal.h"

#include <set>

#include "game/game_manager.h"
#include "rules/turn_lines.h"

namespace stackmate {

std::vector<std::string> LiveLegalTurnLines(const LiveLegalPosition& position) {
    if (GameManager::instance != nullptr) return {};
    GameManager game;
    game.game_type = VERSUS_PLAYER;
    game.formatType = position.formatType;
    game.tiles = FormatTiles(position.formatType);
    game.pieceType = position.patterns;
    game.UsePatterns();
    for (const auto& p : position.pieces) {
        Piece* piece = game.CreatePiece(static_cast<PIECE_TYPE>(p.type), p.owner);
        game.MoveToContainer(piece, PieceContainer::BOARD);
        game.live.SetCell({p.x, p.y, p.tier}, piece);
    }
    for (int side = 0; side < 2; ++side)
        for (int kind = 1; kind < RESERVE_KINDS; ++kind)
            for (int n = 0; n < position.reserve[side][kind]; ++n)
                game.CreatePiece(static_cast<PIECE_TYPE>(kind), side);
    game.game_state = PLACE_KINGS;
    game.AssignPiecesMatrix();
    game.AssignUnplacedPieces();

    // The hand-over's recomputation for the side to move.
    const int side = position.side;
    game.player = side;
    game.CalculateAttacksMatrix(side);
    game.CalculateAttacksMatrix(OtherPlayer(side));

    std::set<std::string> lines;
    for (Piece* piece : game.GetMovablePieces(side)) {
        const Vec3i from = game.live.PositionOf(piece);
        for (const Vec2i to : game.live.CalculateMoves(piece)) {
            const Piece* top = game.GetPiece(to);
            const int topTier = game.GetTowerTier(to);
            lines.insert(MoveLine(from, to, LandingTier(top, topTier, side)));
        }
    }
    if (game.CanSpawn(side))
        for (const Piece* piece : game.GetSpawnablePieces(side))
            for (const Vec2i s : game.live.CalculateSpawnPositions(piece))
                lines.insert(DropLine(piece->type, s, game.GetTowerTier(s) + 1));
    std::vector<std::string> result(lines.begin(), lines.end());
    result.push_back("check " + std::to_string(game.live.KingAttacks(side)));
    result.push_back("total " + std::to_string(lines.size()));
    return result;
}

}  // namespace stackmate
