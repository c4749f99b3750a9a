/*
 * Turns a stored position into a board view, and answers which turns are legal on a search board
 * by asking the live rules. LegalTurns and RuleFormsAgree build a fresh live position from the
 * board's current view on each call, so they hold for whatever has been made on it at that moment.
 */
#include "mining/puzzle_position.h"

#include "ai/master/root_moves.h"
#include "rules/formats_and_modes.h"
#include "rules/rules_constants.h"

namespace stackmate::mining {

bool PuzzlePosition::Build(const PositionFile& position, const MiningRules& rules,
                           std::string& error) {
    // The format indexes the rule patterns below, so it has to be in range before anything else is
    // touched.
    if (position.format < 0 || position.format >= MiningRules::FORMATS) {
        error = "format " + std::to_string(position.format) + " is not a rule format";
        return false;
    }
    file_ = position;
    owned_.clear();
    view_ =
        BoardView(FormatTiles(position.format), position.format, &rules.patterns[position.format]);
    // A failure here leaves the file and view already replaced, so the object is usable only after
    // a later Build succeeds.
    if (!BuildBoard(position, "position", view_.table, owned_, error)) return false;
    view_.spawnablePieces = BuildReserves(rules.set, position, owned_);
    view_.UpdateBoardStats();
    return true;
}

void PuzzlePosition::ResetSearchBoard(master::SearchBoard& board) const {
    board.Reset(view_, file_.side, false, {});
}

void LegalTurns(master::SearchBoard& board, master::MoveList& out) {
    LivePosition live;
    std::vector<Piece*> onBoard;
    master::SetUpLivePosition(board.View(), board.Side(), false, onBoard, live);
    master::RootMoves(board, master::RulesOf(live, board.Side()), out);
}

bool RuleFormsAgree(master::SearchBoard& board) {
    const int side = board.Side();
    LivePosition live;
    std::vector<Piece*> onBoard;
    master::SetUpLivePosition(board.View(), side, false, onBoard, live);
    const master::LiveRules rules = master::RulesOf(live, side);
    // Every turn the live rules give, by piece and by reserve kind.
    size_t liveTurns = 0;
    const BoardView& view = board.View();
    for (int x = 0; x < view.table.tiles; ++x)
        for (int y = 0; y < view.table.tiles; ++y)
            if (const Piece* top = view.table.GetPiece(x, y); top != nullptr && top->owner == side)
                liveTurns += rules.moves(top).size();
    if (rules.canDrop)
        for (int kind = PAWN; kind <= GENERAL; ++kind)
            if (const auto& queue = view.spawnablePieces[side].unassigned[kind]; !queue.empty())
                liveTurns += rules.drops(queue.back()).size();
    // Every turn of the board copy that keeps the mover's king safe.
    master::MoveList all;
    board.GenerateMoves(all);
    size_t copyTurns = 0;
    for (const master::Move& m : all) {
        // A turn that Make refuses was not made, so it must not reach Unmake.
        if (!board.Make(m)) continue;
        if (!board.InCheck(side)) ++copyTurns;
        board.Unmake();
    }
    // The turns both give (each a live turn, and so safe for the king).
    master::MoveList both;
    master::RootMoves(board, rules, both);
    // Equal totals alone would not do: 30 live and 30 copied turns that share only 28 differ, and
    // the third count shows it.
    return liveTurns == copyTurns && static_cast<size_t>(both.size) == liveTurns;
}

bool PromotesInGame(master::SearchBoard& board, const master::Move& move) {
    // The row is judged for the side to move, so this has to be asked before the move is made.
    return !move.IsDrop() && move.mover == PAWN && board.Tiles() == PROMOTION_TILES &&
           IsPromotionRow(move.toX, board.Side(), board.Tiles());
}

}  // namespace stackmate::mining
