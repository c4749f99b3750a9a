#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace stackmate::server {

struct ServerOptions {
    std::string host = "0.0.0.0";
    uint16_t port = 7777;
    int maxConnections = 20000;
    std::string logLevel = "info";
    // A private room keeps a dropped player's seat this long.
    std::chrono::seconds seatHold{300};
    // The move limit of a public match, and the grace the network gets on top.
    std::chrono::seconds moveLimit{60};
    std::chrono::seconds moveGrace{5};
    // A connection that answers no ping for this long is closed.
    std::chrono::seconds idleTimeout{60};
    // More messages than this within one second close the connection.
    int maxMessagesPerSecond = 20;
    // Event loops for the connections' reads and writes; with more than one, the lobby and
    // the referees run on an event loop of their own and the connections on the others.
    int ioThreads = 1;
};

}  // namespace stackmate::server
