#include "ui/archived_game_row.h"

#include <array>
#include <string_view>

#include "online/protocol.h"
#include "platform/rich_text.h"
#include "rules/formats_and_modes.h"
#include "settings/language.h"

namespace stackmate {

namespace {

// The archive's reason codes, in the order of their messages from Language::END_REASONS.
constexpr std::array<std::string_view, Language::END_REASON_COUNT> REASON_CODES{
    online::END_MATE,          online::END_REPETITION, online::END_NO_MOVES,
    online::END_BARE_MATERIAL, online::END_TIME,       online::END_RESIGN,
    online::END_DISCONNECT,    online::END_FORFEIT,    online::END_AGREEMENT};

// The turns a game placed by hand needs before both kings stand: player 1's, then player 0's.
constexpr int64_t KING_PLACEMENT_TURNS = 2;

// The row's second line: smaller, in the muted colour of the list's details.
constexpr std::string_view SECOND_LINE = "\n<size=14><#A8ADBD>";

std::string ResultText(int result) {
    return Language::Message(result > 0   ? Language::RESULT_WON
                             : result < 0 ? Language::RESULT_LOST
                                          : Language::RESULT_DRAWN);
}

}  // namespace

std::string EndReasonText(const std::string& code) {
    for (size_t i = 0; i < REASON_CODES.size(); ++i)
        if (code == REASON_CODES[i])
            return Language::Message(Language::END_REASONS + static_cast<int>(i));
    return platform::EscapeRichText(code);
}

bool HasReplay(const online::ArchivedGameLine& game) {
    return game.format == SMALL_BOARD_FORMAT || !game.turns || *game.turns >= KING_PLACEMENT_TURNS;
}

ArchivedGameRow RowOfArchivedGame(const online::ArchivedGameLine& game) {
    ArchivedGameRow row;
    row.replay = HasReplay(game);
    const bool knownVariant = game.format >= 0 && game.format <= REVISED_FORMAT;
    const std::string variant =
        knownVariant ? Language::Message(Language::VARIANT_NAMES + game.format) : std::string();
    const std::string ending =
        row.replay ? EndReasonText(game.reason) : Language::Message(Language::NO_REPLAY_PLACEMENT);
    row.title = platform::EscapeRichText(game.opponent) + " · " + ResultText(game.result) +
                std::string(SECOND_LINE) + (variant.empty() ? "" : variant + " · ") + ending +
                "</color></size>";
    if (game.ratingBefore && game.ratingAfter)
        row.detail = std::to_string(*game.ratingBefore) + " → " + std::to_string(*game.ratingAfter);
    return row;
}

}  // namespace stackmate
