#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace stackmate::server {

struct ServerOptions {
    std::string host = "0.0.0.0";
    uint16_t port = 7777;
    // Sockets open at once, counted from accept (plain HTTP and WebSocket alike).
    int maxConnections = 20000;
    std::string logLevel = "info";
    // A private room keeps a dropped player's seat this long.
    std::chrono::seconds seatHold{300};
    // Seats held for dropped players at once, in all and for players of one address; a player
    // who drops beyond either leaves for good.
    int maxHeldSeats = 10000;
    int maxHeldSeatsPerAddress = 16;
    // Failed attempts to find a room (a wrong secret, a full room, no seat to retake) one
    // address may make in a minute; beyond it its next attempts are refused unread.
    int maxFailedJoinsPerMinute = 30;
    // The move limit of a public match, and the grace the network gets on top.
    std::chrono::seconds moveLimit{60};
    std::chrono::seconds moveGrace{5};
    // A connection that answers no ping for this long is closed.
    std::chrono::seconds idleTimeout{60};
    // The time a new socket has to send its request and a closing one to finish the close.
    std::chrono::seconds handshakeTimeout{5};
    // More frames than this within one second (messages, pings, pongs) close the connection.
    int maxMessagesPerSecond = 20;
    // Event loops for the connections' reads and writes; with more than one, the lobby and
    // the referees run on an event loop of their own and the connections on the others.
    int ioThreads = 1;
    // The folder of the browser build's page, served over HTTP on the same port; empty serves
    // none.
    std::string webRoot;
};

}  // namespace stackmate::server
