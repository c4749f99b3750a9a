/*
 * Turns the reason a turn was refused into one sentence for the player. RefusalText has MessageOf
 * choose the message number, then writes the mover, the target square and the refusal's details in
 * the move notation. These become the message's four arguments, so a translation can use or leave
 * out each of them. Nothing is kept between calls; the loaded language is the only outside input.
 */
#include "settings/refusal_text.h"

#include <vector>

#include "rules/player_turns.h"
#include "settings/format.h"
#include "settings/language.h"
#include "settings/turn_notation.h"

namespace stackmate {

namespace {

// Gives -1 for NONE and for a value outside the listed reasons, which RefusalText turns into an
// empty string. The outer switch has no default, so a compiler that warns about unhandled
// enumerators can point out a new reason without a message.
int MessageOf(const Refusal& refusal) {
    using R = RefusalReason;
    switch (refusal.reason) {
        case R::NONE:
            return -1;
        case R::NOT_YOUR_TURN:
            return Language::REFUSED_NOT_YOUR_TURN;
        case R::GAME_OVER:
            return Language::REFUSED_GAME_OVER;
        case R::NO_PIECE:
            return Language::REFUSED_NO_PIECE;
        case R::OUT_OF_REACH:
            // A negative x marks a refusal without a target square. RefusalText makes the same
            // test before it writes the square, so the two must stay in step or a message could
            // name a square that is empty.
            return refusal.at.x >= 0 ? Language::REFUSED_OUT_OF_REACH : Language::REFUSED_NO_SQUARE;
        case R::BLOCKED:
            return Language::REFUSED_BLOCKED;
        case R::ONTO_KING:
            return Language::REFUSED_ONTO_KING;
        case R::TOWER_FULL:
            return Language::REFUSED_TOWER_FULL;
        case R::FORTRESS_NOT_ON_GROUND:
            return Language::REFUSED_FORTRESS_ON_GROUND;
        case R::KING_NOT_ON_GROUND:
            return Language::REFUSED_KING_ON_GROUND;
        case R::NO_DROPS:
            return Language::REFUSED_NO_DROPS;
        case R::RESERVE_EMPTY:
            return Language::REFUSED_RESERVE_EMPTY;
        case R::PIECE_LIMIT:
            return Language::REFUSED_PIECE_LIMIT;
        case R::DROP_ZONE:
            return refusal.limit == RefusalCase::CHECK_BLOCKING_RANKS
                       ? Language::REFUSED_DROP_CHECK_ROWS
                       : Language::REFUSED_DROP_OWN_ROWS;
        case R::PAWN_ON_OWN_PAWN:
            return Language::REFUSED_PAWN_ON_OWN_PAWN;
        case R::ONTO_ENEMY:
            return Language::REFUSED_ONTO_ENEMY;
        case R::DROP_GIVES_CHECK:
            return Language::REFUSED_DROP_GIVES_CHECK;
        case R::PINNED:
            return Language::REFUSED_PINNED;
        case R::KING_ATTACKED:
            return Language::REFUSED_KING_ATTACKED;
        case R::CHECK_NOT_ANSWERED:
            return Language::REFUSED_CHECK_NOT_ANSWERED;
        case R::PIECE_BELOW:
            return Language::REFUSED_PIECE_BELOW;
        case R::PLACEMENT:
            switch (refusal.limit) {
                case RefusalCase::KING_FIRST:
                    return Language::REFUSED_KING_FIRST;
                case RefusalCase::PLACEMENT_COMPLETE:
                    return Language::REFUSED_PLACEMENT_COMPLETE;
                case RefusalCase::MOVES_AFTER_PLACING:
                    return Language::REFUSED_MOVES_AFTER_PLACING;
                // Every placement limit other than the three above reads as the home rows message.
                default:
                    return Language::REFUSED_HOME_ROWS;
            }
    }
    return -1;
}

// A detail without a piece becomes its square alone, without the tier. Otherwise the picture index
// is rebuilt as kind plus the number of kinds times the owner: with 14 kinds, kind 3 of owner 1 is
// picture 17.
std::string DetailText(const RefusalDetail& detail) {
    if (!detail.NamesPiece()) return SquareName({detail.cell.x, detail.cell.y});
    return PieceNotation(static_cast<long long>(detail.kind) + GetPiecesTypes() * detail.owner,
                         detail.cell);
}

}  // namespace

std::string RefusalText(const Refusal& refusal, const Piece& mover,
                        std::optional<Vec3i> moverCell) {
    const int message = MessageOf(refusal);
    if (message < 0) return {};
    const long long picture = mover.PictureIndex();
    // A piece from a reserve stands on no square, so its picture is written alone.
    const std::string piece =
        moverCell ? PieceNotation(picture, *moverCell) : Format("<sprite={0}>", {picture});
    const std::string square = refusal.at.x >= 0 ? SquareName(refusal.at) : std::string();
    std::string first, all;
    // `first` keeps the first detail and `all` joins the details in their order, as in "C4" and
    // "C4, D5". Without details both stay empty, and the message still gets its four arguments.
    for (const RefusalDetail& detail : refusal.details) {
        const std::string text = DetailText(detail);
        if (first.empty()) first = text;
        all += (all.empty() ? "" : ", ") + text;
    }
    return Format(Language::Message(message), {piece, square, first, all});
}

}  // namespace stackmate
