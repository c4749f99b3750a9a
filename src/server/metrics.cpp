/*
 * Turns the current counters and gauges into one text page, three lines for each metric.
 * Prometheus() passes the fields one after another to Add, which appends to a shared string, and
 * unsigned counters go through Count first to fit Add's signed value.
 */
#include "server/metrics.h"

#include <string_view>

namespace stackmate::server {

namespace {

// A rooms gauge of 3 ends in the line "stackmate_rooms 3", after its HELP and TYPE lines. The help
// text is written as given, without escaping, so it must hold no line break or backslash.
void Add(std::string& out, std::string_view name, std::string_view type, std::string_view help,
         long long value) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
    out.append(name).append(" ").append(std::to_string(value)).append("\n");
}

// A value above the largest long long would come out negative.
long long Count(uint64_t value) {
    return static_cast<long long>(value);
}

}  // namespace

// The plain fields are read without a lock, so no other thread may be changing them during this
// call. The atomics may change meanwhile, and as each is loaded on its own, the page is not one
// consistent snapshot.
std::string Metrics::Prometheus() const {
    std::string out;
    Add(out, "stackmate_connections", "gauge", "Open WebSocket connections.", connections);
    Add(out, "stackmate_open_sockets", "gauge",
        "Sockets open, counted from accept (before and after the WebSocket upgrade).", openSockets);
    Add(out, "stackmate_queued_players", "gauge", "Players waiting for a quick match.",
        queuedPlayers);
    Add(out, "stackmate_rooms", "gauge", "Rooms open (public and private).", rooms);
    Add(out, "stackmate_held_rooms", "gauge", "Private rooms holding a seat for a dropped player.",
        heldRooms);
    Add(out, "stackmate_held_seats", "gauge", "Seats held for dropped players.", heldSeats);
    Add(out, "stackmate_referees", "gauge", "Rooms whose game is kept in a referee.", referees);
    Add(out, "stackmate_spectators", "gauge", "Spectators watching a room.", spectators);
    Add(out, "stackmate_forwarded_players", "gauge",
        "Players of this node whose room another node referees (with --redis).", forwardedPlayers);
    Add(out, "stackmate_remote_players", "gauge",
        "Players of other nodes in the rooms this node referees (with --redis).", remotePlayers);
    Add(out, "stackmate_resident_memory_bytes", "gauge", "Resident memory of the server process.",
        residentBytes);
    // From here on the values are running totals, typed "counter" and named with the suffix
    // _total; the ones above are gauges, which may also fall.
    Add(out, "stackmate_relays_total", "counter", "Moves and votes relayed between players.",
        Count(relays));
    Add(out, "stackmate_rejected_messages_total", "counter",
        "Messages refused as malformed, illegal or out of place, and connections closed for "
        "floods or WebSocket protocol errors.",
        Count(rejectedMessages.load()));
    Add(out, "stackmate_refused_connections_total", "counter",
        "Connections refused at accept or at the handshake (connection limit).",
        Count(refusedConnections.load()));
    Add(out, "stackmate_accept_pauses_total", "counter",
        "Times accepting paused because no file descriptor was left.", Count(acceptPauses.load()));
    Add(out, "stackmate_refused_holds_total", "counter",
        "Dropped players whose seat was not held because a held-seat cap was reached.",
        Count(refusedHolds));
    Add(out, "stackmate_throttled_joins_total", "counter",
        "Room lookups refused unread after too many failures from one address.",
        Count(throttledJoins));
    return out;
}

}  // namespace stackmate::server
