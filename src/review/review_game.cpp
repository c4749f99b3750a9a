/*
 * Replays a stored game on a silent controller of its own and records the position before each
 * turn, plus the final one. LoadReviewGame checks the board size, guards the shared settings and
 * sets up the formations. Then, for each stored move, it takes CurrentPosition, plays the turn
 * through PlayLegalTurn and matches the recorded turn to a legal search move with PlayedMove. The
 * result is built in a local ReviewGame and moved out only on success, so a failure leaves `out`
 * as it was.
 */
#include "review/review_game.h"

#include "ai/master/root_moves.h"
#include "ai/master/search_board.h"
#include "game/ai_players.h"
#include "game/game_manager.h"
#include "online/remote_turn.h"
#include "rules/rules_constants.h"
#include "settings/game_settings.h"
#include "settings/turn_notation.h"

namespace stackmate {

// Defined here because the header only forward-declares GameManager, and the unique_ptr needs the
// complete type to destroy it.
ReviewGame::ReviewGame() = default;
ReviewGame::~ReviewGame() = default;
ReviewGame::ReviewGame(ReviewGame&&) noexcept = default;
ReviewGame& ReviewGame::operator=(ReviewGame&&) noexcept = default;

namespace {

// The settings of the next game that a controller's start reads, kept and given back, so that
// a review played beside a running game leaves that game's settings alone.
class SettingsKept {
  public:
    SettingsKept() : settings_(GameSettings::instance) {
        if (settings_ == nullptr) return;
        gamemode_ = settings_->gamemode;
        formationType_ = settings_->formationType;
        gameTimer_ = settings_->gameTimer;
        playerTimer_ = settings_->playerTimer;
        tiles_ = settings_->tiles;
        gameType_ = settings_->gameType;
        resumed_ = settings_->resumed;
    }
    // Runs on every return from the enclosing scope, so a replay that fails halfway still gives
    // the settings back.
    ~SettingsKept() {
        if (settings_ == nullptr) return;
        settings_->gamemode = gamemode_;
        settings_->formationType = formationType_;
        settings_->gameTimer = gameTimer_;
        settings_->playerTimer = playerTimer_;
        settings_->tiles = tiles_;
        settings_->gameType = gameType_;
        settings_->resumed = resumed_;
    }
    SettingsKept(const SettingsKept&) = delete;
    SettingsKept& operator=(const SettingsKept&) = delete;

    // A two-person game from formations, without clocks.
    void UseForReplay(int format, int tiles) {
        if (settings_ == nullptr) return;
        settings_->gamemode = VERSUS_PLAYER;
        settings_->formationType = 1;
        settings_->gameTimer = 0;
        settings_->playerTimer = 0;
        settings_->tiles = tiles;
        settings_->gameType = format;
        settings_->resumed = false;
    }

  private:
    GameSettings* settings_;
    int gamemode_ = 0, formationType_ = 0, gameTimer_ = 0, playerTimer_ = 0, tiles_ = 9,
        gameType_ = 0;
    bool resumed_ = false;
};

// The search's turn for a stored one: the one of the legal turns it names, else the turn as
// the controller recorded it.
master::Move PlayedMove(const std::vector<master::Move>& legal, const PlayerTurns& turn) {
    // A placed piece is matched by kind and square, since a drop has no origin square; a move is
    // matched by both its squares. Tiers are not compared.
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
    // A NEW_PIECE turn keeps the square it was placed on in originalPos, so the target is read
    // from there; other turns have it in destinationPos.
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

// Reads the live game through an AI host; the legal turns come from RootMoves on a search board
// reset to the same position, under the rules that host reports.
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
        // An ended game returns with `legal` empty, so there is nothing to search from it.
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
        // A replayed drop has its square in `from`, while the payload carries it in `to`.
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
    const int format = file.formatType;
    if (file.tiles != FormatTiles(format)) {
        error =
            AuthoredError(source, 1,
                          "a board of " + std::to_string(file.tiles) +
                              " tiles is not the board of rule format " + std::to_string(format));
        return false;
    }
    // Declared before the controller is created, because UseForReplay changes the shared settings
    // that its start reads; they are restored when the function returns.
    SettingsKept settings;
    settings.UseForReplay(format, file.tiles);

    ReviewGame review;
    review.game = std::make_unique<GameManager>(GameManager::Standalone{});
    GameManager& game = *review.game;
    game.UseFormat(VERSUS_PLAYER, format);
    game.SetPatternTables(rules.standard, rules.revised);
    if (format == REVISED_FORMAT) game.REVISED_AdjustPieceMoves();
    game.UsePatterns();
    game.SetRememberLastSpawn(false);
    game.SetSilent(true);
    game.CreateBoardView();
    game.CreatePieceSets(rules.set);
    game.AssignUnplacedPieces();

    // Ranks go outside and sides inside, so the players' entries alternate: entry 0 of side 0,
    // entry 0 of side 1, then entry 1 of side 0. A shorter formation just skips its missing ranks.
    for (int rank = 0; rank < ReplayFile::FORMATION_PAIRS; ++rank)
        for (int side = 0; side < 2; ++side) {
            if (static_cast<size_t>(rank) >= file.formation[side].size()) continue;
            const ReplayFormationEntry& e = file.formation[side][rank];
            const std::string line = std::to_string(e.type) + " " + std::to_string(e.x) + " " +
                                     std::to_string(e.y) + " " + std::to_string(e.tier);
            if (!game.ParseGSF(line, side)) {
                error = AuthoredError(source, e.line, "this piece cannot stand there");
                return false;
            }
        }
    // A king square with a negative x is taken as no king on the board.
    if (game.Live().KingSquare(0).x < 0 || game.Live().KingSquare(1).x < 0) {
        error = AuthoredError(source, ReplayFile::FIRST_FORMATION_LINE,
                              "the starting formations must hold both kings");
        return false;
    }
    game.OnGameStarted(true);

    review.input.patterns = &game.Patterns();
    review.input.format = format;
    for (size_t i = 0; i < file.moves.size(); ++i) {
        // Taken before the turn is played, since PlayLegalTurn changes the game the position is
        // read from.
        master::ReviewPosition position = CurrentPosition(game);
        // A move without a stored line gets 0, for which AuthoredError leaves the number out.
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
    // The position after the last turn has no played move: 40 turns give 41 positions and 40
    // notations.
    review.input.positions.push_back(CurrentPosition(game));
    // Moving hands over the unique_ptr and leaves the controller at its address, so input.patterns
    // stays valid.
    out = std::move(review);
    return true;
}

}  // namespace stackmate
