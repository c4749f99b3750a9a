#pragma once

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/online/server_process.h"

namespace stackmate::test {

// Player 1 opens the placement. Turns that start every game legally, in order: player 1's
// king, player 0's king, then a pawn each on its home rows (x 6 to 8 and 0 to 2).
inline constexpr int FIRST = 1;
inline constexpr int SECOND = 0;
inline const std::array<std::string, 4> OPENING = {"0 0 7 4", "0 0 1 4", "0 1 7 0", "0 1 1 0"};

// A frame's fields, split at blanks.
inline std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string f; in >> f;)
        out.push_back(f);
    return out;
}

// Two players matched on the server at `port`, indexed by seat.
struct Match {
    std::array<std::unique_ptr<WireClient>, 2> seat;
    std::string roomid;
    std::array<std::string, 2> credential;  // a private room's, by seat
    int annSeat = -1;
};
// Ann (from the loopback address `annFrom`, "" for 127.0.0.1) joins the queue, or the private
// room `secret`, before Bob: the match, checked as it goes.
Match PairPlayers(unsigned short port, const std::string& secret = "",
                  const std::string& annFrom = "");
// Plays `turn` for `seat` and checks that the opponent receives it as a relay.
void PlayTurn(Match& m, int seat, const std::string& turn);

}  // namespace stackmate::test
