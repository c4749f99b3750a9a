#include "review/review_game.h"

#include "ai/master/root_moves.h"
#include "ai/master/search_board.h"
#include "game/ai_players.h"
#include "game/game_manager.h"
#include "game/stored_game.h"
#include "online/remote_turn.h"
#include "settings/turn_notation.h"

namespace stackmate {

ReviewGame::ReviewGame() = default;
ReviewGame::~ReviewGame() = default;
ReviewGame::ReviewGame(ReviewGame&&) noexcept = default;
ReviewGame& ReviewGame::operator=(ReviewGame&&) noexcept = default;

namespace {

// The search's turn for a stored one: the one of the legal turns it names, else the turn as
// the controller recorded it.
master::Move PlayedMove(const std::vector<master::Move>& legal, const PlayerTurns& turn) {
    for (const master::Move& m : legal) {
        const bool same =
            turn.type == NEW_PIECE
                ? m.IsDrop() && m.dropKind == turn.piece->type && m.toX == turn.originalPos.x &&
                      m.toY == turn.originalPos.y
                : !m.IsDrop() && m.fromX == turn.originalPos.x && m.fromY == turn.originalPos.y &&
                      m.toX == turn.destinationPos.x && m.toY == turn.destinationPos.y;
        if (same) return m;
    }
    master::Move m;
    const bool drop = turn.type == NEW_PIECE;
    const Vec3i to = drop ? turn.originalPos : turn.destinationPos;
    if (!drop) {
        m.fromX = static_cast<int8_t>(turn.originalPos.x);
        m.fromY = static_cast<int8_t>(turn.originalPos.y);
        m.fromTier = static_cast<int8_t>(turn.originalPos.z);
    } else {
        m.dropKind = static_cast<int8_t>(turn.piece->type);
    }
    m.toX = static_cast<int8_t>(to.x);
    m.toY = static_cast<int8_t>(to.y);
    m.landingTier = static_cast<int8_t>(to.z);
    m.mover = static_cast<int8_t>(turn.piece->type);
    if (turn.otherPiece != nullptr && turn.type == CAPTURE)
        m.captured = static_cast<int8_t>(turn.otherPiece->type);
    return m;
}

}  // namespace

master::ReviewPosition CurrentPosition(GameManager& game) {
    GameManagerAIHost host(game);
    master::ReviewPosition p;
    const BoardView& view = host.GetBoard();
    p.board = view.table;
    p.reserves = view.spawnablePieces;
    p.side = game.Player();
    p.placement = game.State() == PLACE_KINGS || game.State() == PLACE_PIECES;
    p.recent = host.GetLastMoves();
    if (game.State() == ENDED) {
        p.outcome = game.EndReason() == MATE ? master::PositionOutcome::MATED
                                             : master::PositionOutcome::DRAWN;
        return p;
    }
    master::SearchBoard board;
    board.Reset(view, p.side, p.placement, p.recent);
    master::MoveList legal;
    master::RootMoves(board, master::RulesOfHost(host, p.side, p.placement), legal);
    p.legal.assign(legal.begin(), legal.end());
    return p;
}

namespace {

TurnPayload PayloadOf(const ReplayMove& m) {
    TurnPayload turn;
    turn.drop = m.IsDrop();
    if (turn.drop) {
        turn.type = m.type;
        turn.to = m.from;
    } else {
        turn.from = m.from;
        turn.to = m.to;
    }
    return turn;
}

}  // namespace

bool LoadReviewGame(const ReplayFile& file, const std::string& source, const AuthoredRules& rules,
                    ReviewGame& out, std::string& error) {
    ReviewGame review;
    review.stored = std::make_unique<StoredGame>();
    if (!StartStoredGame(file, source, rules, *review.stored, error)) return false;
    GameManager& game = review.stored->game;

    review.input.patterns = &game.Patterns();
    review.input.format = file.formatType;
    for (size_t i = 0; i < file.moves.size(); ++i) {
        master::ReviewPosition position = CurrentPosition(game);
        const int line = i < file.moveLines.size() ? file.moveLines[i] : 0;
        if (game.State() == ENDED || !PlayLegalTurn(game, PayloadOf(file.moves[i]))) {
            error = AuthoredError(source, line,
                                  "turn " + std::to_string(i + 1) +
                                      (game.State() == ENDED ? " comes after the end of the game"
                                                             : " is not legal here"));
            return false;
        }
        const PlayerTurns& played = game.Turns().back();
        position.played = PlayedMove(position.legal, played);
        review.notation.push_back(Move2String(played));
        review.input.positions.push_back(std::move(position));
    }
    review.input.positions.push_back(CurrentPosition(game));
    out = std::move(review);
    return true;
}

}  // namespace stackmate
