#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/steady_timer.hpp>

#include "server/ratings.h"
#include "server/referee.h"

namespace stackmate::server {

// One match: two seats (connection ids; 0 while empty or held for a dropped player), the
// referee's game, the relayed turns of the current game and the spectators.
struct Room {
    Room(boost::asio::any_io_executor executor, std::string id, bool isPrivate, int variant,
         std::string secret)
        : id(std::move(id)),
          isPrivate(isPrivate),
          variant(variant),
          secret(std::move(secret)),
          moveClock(executor),
          holdTimers{boost::asio::steady_timer(executor), boost::asio::steady_timer(executor)} {}

    std::string id;
    bool isPrivate;
    int variant;
    std::string secret;
    std::array<uint64_t, 2> seats{};
    std::array<std::string, 2> names;
    // The address each seat's player came from (held seats are counted by it).
    std::array<std::string, 2> addresses;
    std::array<bool, 2> held{};  // the seat waits for its dropped player
    bool started = false;        // both players have come
    // The game; none while both seats are held and it has no turn yet (made again on a retake).
    std::unique_ptr<Referee> referee;
    std::vector<std::string> moves;  // the relay payloads of the current game, in order
    std::vector<int> movers;         // the seat that played each of them
    std::array<bool, 2> votes{};
    // The second vote started the new game; player 0's message 7 is still to come.
    bool restartUnconfirmed = false;
    // Games started in this room (the first is 0), and the game each held seat dropped in.
    int game = 0;
    std::array<int, 2> droppedInGame{};
    // The winner the referee named when the rules ended the current game (-1 a draw).
    std::optional<int> result;
    // A private seat's credential, kept as its keyed digest, and whether its client said that
    // it keeps the credential (the seat is then retaken only with it).
    std::array<std::string, 2> credentialDigests;
    std::array<bool, 2> credentialKept{};
    std::vector<uint64_t> spectators;
    // A rated quick match: both seats' accounts, and their ratings as the game began.
    bool rated = false;
    std::array<int64_t, 2> accounts{};
    std::array<PlayerRating, 2> ratings{};
    // When the current game began (ms since the epoch), each turn's time after it, and the
    // last game handed to the archive (or found aborted), so that a game is sent once.
    int64_t startedAtMs = 0;
    std::vector<int64_t> turnTimes;
    int archivedGame = -1;
    boost::asio::steady_timer moveClock;
    std::array<boost::asio::steady_timer, 2> holdTimers;

    int SeatOf(uint64_t connection) const {
        for (int s = 0; s < 2; ++s)
            if (seats[s] == connection) return s;
        return -1;
    }
    // The id as it is logged: enough to tell rooms apart, too little to retake a seat.
    std::string LogId() const { return id.substr(0, 8); }
};

}  // namespace stackmate::server
