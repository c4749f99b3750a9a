#pragma once

namespace stackmate {

// The two forms the rules run in: on a board copy (the searching computer player, the CLI's copy
// form) and on the game's live table (a person's moves, the first computer player). One core
// serves both; the places where they differ are the choices below, asked of the form a position
// was made with.
enum class RuleForm { BOARD_COPY, LIVE_TABLE };

namespace form {

constexpr bool Live(RuleForm f) {
    return f == RuleForm::LIVE_TABLE;
}

// Uncover rule. Copy: a piece on an enemy piece whose first step square is the own king may not
// move. Live: the enemy piece's steps are walked; a piece uncovering a ray over empty squares
// may still move along that ray (any other reach pins it completely).
constexpr bool UncoverWalksRays(RuleForm f) {
    return Live(f);
}
// Whether a piece reaches the enemy king (uncover rule, captain drops). Copy: the first square
// of a step only. Live: the steps walked, blocked by the first piece.
constexpr bool KingReachWalksSteps(RuleForm f) {
    return Live(f);
}
// Live: the attack walk of a fortress, and in the revised format of a king, ends at a tower and
// at an enemy lone piece other than a king (those squares are not attacked).
constexpr bool PickyFortressAttacks(RuleForm f) {
    return Live(f);
}
// Live, revised format: an own piece under the enemy king attacks from under it.
constexpr bool AttacksFromUnderKing(RuleForm f) {
    return Live(f);
}
// Live: a General's two-rank step onto the king also records the square it jumps over.
constexpr bool GeneralBlockRecords(RuleForm f) {
    return Live(f);
}
// Live: the General's pin leaves its blocking square open when no more than one other check
// line is in force.
constexpr bool GeneralPinOpensBlock(RuleForm f) {
    return Live(f);
}
// Live: the check lines that restrict every piece's moves are those of the side to move, not
// of the piece's owner.
constexpr bool CheckLinesOfSideToMove(RuleForm f) {
    return Live(f);
}
// Live: a fortress never gives a checking drop against a raised king.
constexpr bool FortressSparesRaisedKing(RuleForm f) {
    return Live(f);
}
// Live: a pawn ending a move on a promotion row of the 8 by 8 board is replaced by a promoted
// pawn. Copy: a board copy never promotes.
constexpr bool PromotesPawns(RuleForm f) {
    return Live(f);
}
// Copy: drops onto a square from which the piece would attack the king are removed in free
// play too. Live: only in the placement phase.
constexpr bool ChessSpawnRemovalInFreePlay(RuleForm f) {
    return !Live(f);
}

}  // namespace form

}  // namespace stackmate
