#include "mining/puzzle_position.h"

#include "ai/master/root_moves.h"
#include "rules/formats_and_modes.h"

namespace stackmate::mining {

bool PuzzlePosition::Build(const PositionFile& position, const MiningRules& rules,
                           std::string& error) {
    if (position.format < 0 || position.format >= MiningRules::FORMATS) {
        error = "format " + std::to_string(position.format) + " is not a rule format";
        return false;
    }
    file_ = position;
    owned_.clear();
    view_ =
        BoardView(FormatTiles(position.format), position.format, &rules.patterns[position.format]);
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

}  // namespace stackmate::mining
