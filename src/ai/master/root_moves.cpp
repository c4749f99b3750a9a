/*
 * Bridges the search's board copy and the game's live rules, so that the root offers only turns
 * the game accepts. RootMoves generates the turns of the board copy and keeps those whose
 * destination the live rules also list. The rules come as callbacks, either from the running game
 * or from a live position that SetUpLivePosition must fill first.
 */
#include "ai/master/root_moves.h"

#include <array>
#include <optional>

#include "rules/square_list.h"

namespace stackmate::master {

void RootMoves(SearchBoard& board, const LiveRules& rules, MoveList& out) {
    MoveList all;
    board.GenerateMoves(all);
    const BoardView& view = board.View();
    const int side = board.Side();
    out.Clear();
    // An unset entry means the rules were not asked yet; an empty list is an answer and is not
    // asked for again.
    std::array<std::optional<std::vector<Vec2i>>, RESERVE_KINDS> drops;
    const Piece* lastPiece = nullptr;
    std::vector<Vec2i> targets;
    for (const Move& m : all) {
        const Vec2i to{m.toX, m.toY};
        if (m.IsDrop()) {
            if (!rules.canDrop) continue;
            auto& list = drops[m.dropKind];
            // The back of the queue is the piece that SearchBoard::Make would drop. It exists,
            // since a drop is generated only for a kind still in reserve.
            if (!list) list = rules.drops(view.spawnablePieces[side].unassigned[m.dropKind].back());
            if (Contains(*list, to)) out.Add(m);
            continue;
        }
        const Piece* piece = view.table.GetPiece(m.fromX, m.fromY);
        // The generator lists the moves of one piece together, so remembering the last piece is
        // enough to ask once for each.
        if (piece != lastPiece) {
            targets = rules.moves(piece);
            lastPiece = piece;
        }
        if (Contains(targets, to)) out.Add(m);
    }
}

LiveRules RulesOfHost(const AIHost& host, int side, bool placement) {
    LiveRules rules;
    // The callbacks hold a reference, so `host` must outlive the returned rules.
    rules.moves = [&host](const Piece* piece) { return host.CalculateMoves(piece); };
    rules.drops = [&host](const Piece* piece) { return host.CalculateSpawnPositions(piece); };
    rules.canDrop = placement || host.CanSpawn(side);
    return rules;
}

LiveRules RulesOf(const LivePosition& live, int side) {
    LiveRules rules;
    rules.moves = [&live](const Piece* piece) { return live.CalculateMoves(piece); };
    rules.drops = [&live](const Piece* piece) { return live.CalculateSpawnPositions(piece); };
    // Outside the free moves the side may drop without asking the live position; `live` must
    // outlive these callbacks too.
    rules.canDrop = live.game_state != FREE_MOVES || live.CanSpawn(side);
    return rules;
}

void SetUpLivePosition(const BoardView& view, int side, bool placement,
                       std::vector<Piece*>& onBoard, LivePosition& live) {
    const Board& board = view.table;
    live.Clear();
    live.table.tiles = board.tiles;
    live.formatType = view.formatType;
    live.player = side;
    live.game_type = VERSUS_PLAYER;
    live.SetPatterns(&view.Rules());
    live.kings = {nullptr, nullptr};
    onBoard.clear();
    for (int x = 0; x < board.tiles; ++x)
        for (int y = 0; y < board.tiles; ++y)
            for (int t = 0; t < TOWER_TIERS; ++t) {
                Piece* p = board.table[x][y][t];
                if (p == nullptr) continue;
                live.SetCell({x, y, t}, p);
                onBoard.push_back(p);
                if (p->type == KING) live.kings[p->owner] = p;
            }
    // `live` keeps the address of the caller's vector, which must therefore stay alive and in
    // place as long as `live` is used.
    live.pieces = &onBoard;
    live.table.piecesCount = board.piecesCount;
    const bool kingsPlaced = live.kings[0] != nullptr && live.kings[1] != nullptr;
    // During placement the phase follows from the board: with one king still missing it is
    // PLACE_KINGS, with both standing PLACE_PIECES.
    live.game_state = !placement ? FREE_MOVES : kingsPlaced ? PLACE_PIECES : PLACE_KINGS;
    live.CalculateAttacksMatrix(side);
    live.CalculateAttacksMatrix(OtherPlayer(side));
}

}  // namespace stackmate::master
