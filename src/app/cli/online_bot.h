#pragma once

#include <cstdint>
#include <string>

namespace stackmate::cli {

// One online client of `stackmate-cli bots`: a player (a computer player in its seat) or a
// spectator, each a headless game scene with the real online client, in a process of its own.
struct BotRole {
    std::string server;
    bool spectator = false;
    bool privateRoom = false;
    std::string secret;  // the private room's name
    std::string name;
    std::string level = "2";
    int variant = 0;
    double sendDelay = 3;
    int maxPlies = 600;
    uint64_t seed = 1;
    double timeoutSeconds = 600;
    // An account to play as: registered, or signed in when its name is taken; `rated` asks for
    // a rated quick match; `registerOnly` only makes sure the account exists.
    std::string account;
    std::string password;
    bool rated = false;
    bool registerOnly = false;
};

// Plays (or watches) one game and writes its report lines to `out` (a file descriptor):
// "room ID", "sent TURN NS" and "recv TURN NS" per relayed move (a steady-clock time), then
// "end REASON WINNER PLIES BOARD", or "fail WHAT"; a rated game then "rated BEFORE AFTER"
// (this seat's rating) once the server has recorded it. A rated game that reaches the cap of
// plies is conceded by the side to move, so that it ends with a result. Returns 0 when the game
// came to an end.
int RunOnlineBot(const BotRole& role, int out);

}  // namespace stackmate::cli
