/*
 * Lists or judges the legal turns of a position by loading it into a standalone controller and
 * asking that controller's own rules. Both free functions build a fresh GameManager and call
 * SetUpPosition before any query, so no position carries over between calls. Pieces, reserves,
 * phase and side to move go in first, and the attacks are calculated last, from that state.
 */
#include "game/live_legal.h"

#include <set>

#include "game/game_manager.h"
#include "rules/turn_lines.h"

namespace stackmate {

void GameManager::UseFormat(GAME_TYPE mode, int format) {
    state_.live.game_type = mode;
    state_.live.formatType = format;
    state_.live.table.tiles = FormatTiles(format);
}

void GameManager::SetUpPosition(const LiveLegalPosition& position) {
    UseFormat(VERSUS_PLAYER, position.formatType);
    pieceType = position.patterns;
    UsePatterns();
    for (const auto& p : position.pieces) {
        Piece* piece = CreatePiece(static_cast<PIECE_TYPE>(p.type), p.owner);
        MoveToContainer(piece, PieceContainer::BOARD);
        state_.live.SetCell({p.x, p.y, p.tier}, piece);
    }
    // Kind 0, the king, is skipped because it is never in a reserve. A count of 2 creates two
    // separate pieces, and these get no board cell.
    for (int side = 0; side < 2; ++side)
        for (int kind = 1; kind < RESERVE_KINDS; ++kind)
            for (int n = 0; n < position.reserve[side][kind]; ++n)
                CreatePiece(static_cast<PIECE_TYPE>(kind), side);
    state_.live.game_state = PLACE_KINGS;
    AssignPiecesMatrix();
    AssignUnplacedPieces();
    // Set after both Assign calls, so that the placement phase overrides whatever phase they
    // leave.
    if (position.placement) state_.live.game_state = PLACE_PIECES;
    // The hand-over's recomputation for the side to move.
    state_.live.player = position.side;
    // Player() must already be the side to move here: its attacks are calculated first, then the
    // opponent's.
    CalculateAttacksMatrix(Player());
    CalculateAttacksMatrix(OtherPlayer(Player()));
}

std::vector<std::string> LiveLegalTurnLines(const LiveLegalPosition& position) {
    GameManager game(GameManager::Standalone{});
    game.SetUpPosition(position);
    const int side = position.side;

    // The set drops duplicates and sorts as text, so "drop" lines come before "move" lines.
    std::set<std::string> lines;
    for (Piece* piece : game.GetMovablePieces(side)) {
        const Vec3i from = game.Live().PositionOf(piece);
        for (const Vec2i to : game.Live().CalculateMoves(piece)) {
            const Piece* top = game.GetPiece(to);
            const int topTier = game.GetTowerTier(to);
            lines.insert(MoveLine(from, to, LandingTier(top, topTier, side)));
        }
    }
    if (game.CanSpawn(side))
        for (const Piece* piece : game.GetSpawnablePieces(side))
            for (const Vec2i s : game.Live().CalculateSpawnPositions(piece))
                lines.insert(DropLine(piece->type, s, game.GetTowerTier(s) + 1));
    std::vector<std::string> result(lines.begin(), lines.end());
    result.push_back("check " + std::to_string(game.Live().KingAttacks(side)));
    // Counts only the turn lines: two moves and one drop give "total 3" in a result of five lines.
    result.push_back("total " + std::to_string(lines.size()));
    return result;
}

std::vector<TurnJudgement> LiveTurnJudgements(const LiveLegalPosition& position,
                                              const std::vector<TurnQuery>& turns) {
    GameManager game(GameManager::Standalone{});
    game.SetUpPosition(position);
    // The hand-over that would end the game of a side without a move or a drop has not run.
    const bool over = game.State() == FREE_MOVES && !game.SideCanPlay();
    std::vector<TurnJudgement> judgements;
    for (const TurnQuery& turn : turns) {
        TurnJudgement judgement;
        if (over) {
            judgement.refusal.reason = RefusalReason::GAME_OVER;
        } else {
            // A drop names its piece by owner and kind, a move by its square. If no piece is
            // found, the null test skips IsLegalNow and the turn is not legal, but WhyRefused
            // still supplies the reason.
            Piece* piece =
                turn.drop ? game.PeekReservePiece(turn.owner, turn.kind) : game.GetPiece(turn.from);
            judgement.legal = piece != nullptr && game.IsLegalNow(piece, turn.to);
            judgement.refusal = game.WhyRefused(turn);
        }
        judgements.push_back(std::move(judgement));
    }
    return judgements;
}

}  // namespace stackmate
