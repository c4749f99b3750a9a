/*
 * Translates turns to and from the relay's text, where a leading 0 marks a drop with four fields
 * and a leading 1 a move with five. Recorded turns are first reduced to a TurnPayload, so one
 * formatter holds the layout. Parsing checks only that shape: squares and piece types are not
 * range-checked here.
 */
#include "online/turn_payload.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace stackmate {

namespace {

constexpr int DROP_FIELDS = 4;
constexpr int MOVE_FIELDS = 5;

// Splits at single blanks into at most N fields; the count is N + 1 when there are more.
template <size_t N>
int SplitInts(std::string_view text, std::array<int, N>& out) {
    int count = 0;
    size_t start = 0;
    // With <= a trailing blank yields one last empty field, so "0 1 2 3 " is refused with -1.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (count >= static_cast<int>(N)) return count + 1;
        const std::string_view field = text.substr(start, end - start);
        const auto [ptr, error] =
            std::from_chars(field.data(), field.data() + field.size(), out[count]);
        // from_chars stops at the first character that does not fit, so the end pointer is checked
        // too: "3x" would otherwise read as 3.
        if (field.empty() || error != std::errc() || ptr != field.data() + field.size()) return -1;
        ++count;
        start = end + 1;
    }
    return count;
}

}  // namespace

std::string FormatTurnPayload(const TurnPayload& turn) {
    if (turn.drop)
        return "0 " + std::to_string(turn.type) + " " + std::to_string(turn.to.x) + " " +
               std::to_string(turn.to.y);
    return "1 " + std::to_string(turn.from.x) + " " + std::to_string(turn.from.y) + " " +
           std::to_string(turn.to.x) + " " + std::to_string(turn.to.y);
}

std::string FormatTurnPayload(const PlayerTurns& turn) {
    TurnPayload payload;
    payload.drop = turn.type == NEW_PIECE;
    payload.type = turn.piece != nullptr ? static_cast<int>(turn.piece->type) : 0;
    // A reserve piece's record keeps its square in originalPos.
    if (payload.drop) {
        payload.to = {turn.originalPos.x, turn.originalPos.y};
    } else {
        payload.from = {turn.originalPos.x, turn.originalPos.y};
        payload.to = {turn.destinationPos.x, turn.destinationPos.y};
    }
    return FormatTurnPayload(payload);
}

std::optional<TurnPayload> ParseTurnPayload(std::string_view text) {
    std::array<int, MOVE_FIELDS> f{};
    const int count = SplitInts(text, f);
    // The count must fit the kind: "0 2 3 4" is a drop of type 2 onto (3, 4), while "0 2 3 4 5" is
    // refused.
    if (count == DROP_FIELDS && f[0] == 0) return TurnPayload{true, f[1], {}, {f[2], f[3]}};
    if (count == MOVE_FIELDS && f[0] == 1) return TurnPayload{false, 0, {f[1], f[2]}, {f[3], f[4]}};
    return std::nullopt;
}

}  // namespace stackmate
