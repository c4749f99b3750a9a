#pragma once

#include <string>

#include "online/archive_client.h"

namespace stackmate {

// A line of "My games" as the list shows it. The title names the opponent and the result, and
// below them, smaller, the variant and how the game ended (or why it has no replay); the detail
// is the player's rating before and after a rated game.
struct ArchivedGameRow {
    std::string title, detail;
    bool replay = true;  // the game opens as a replay
};

// How an archived game ended, from the archive's reason code, in the player's language; a
// code this client does not know (from a newer server) is shown as it came, its markup made
// harmless.
std::string EndReasonText(const std::string& code);

// A replay needs both kings on the board: a game placed by hand that ended before its second
// turn (the kings' placement) has none. Without a number of turns, the game is offered.
bool HasReplay(const online::ArchivedGameLine& game);

ArchivedGameRow RowOfArchivedGame(const online::ArchivedGameLine& game);

}  // namespace stackmate
