#pragma once

#include <array>
#include <optional>
#include <string>

namespace stackmate::online {

// A private room's seat kept in the preferences while its game is played, so that a program
// that was stopped and started again retakes it with its credential (the server holds the
// seat for a while). Forgotten when the player leaves the room.
struct StoredSeat {
    std::string roomid;
    std::string secret;
    std::string credential;
    int seat = -1;
    int variant = 0;
    std::array<std::string, 2> names;  // player 0's and player 1's
};

void StoreSeat(const StoredSeat& seat);
// The stored seat, when one is stored whole.
std::optional<StoredSeat> LoadStoredSeat();
void ForgetStoredSeat();

}  // namespace stackmate::online
