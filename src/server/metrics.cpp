/*
 * Turns the server's counters and gauges into the text that a Prometheus scrape reads.
 * Prometheus() passes each value with its name, type and help to Add, which appends to one string.
 * It prints the fields as they stand, so the gauges have to be counted before the call.
 */
#include "server/metrics.h"

#include <string_view>

namespace stackmate::server {

namespace {

// Writes one metric as three lines, help and type before the sample. For stackmate_rooms at 3 the
// last two are "# TYPE stackmate_rooms gauge" and "stackmate_rooms 3".
void Add(std::string& out, std::string_view name, std::string_view type, std::string_view help,
         long long value) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
    out.append(name).append(" ").append(std::to_string(value)).append("\n");
}

}  // namespace

std::string Metrics::Prometheus() const {
    std::string out;
    Add(out, "stackmate_connections", "gauge", "Open WebSocket connections.", connections);
    Add(out, "stackmate_queued_players", "gauge", "Players waiting for a quick match.",
        queuedPlayers);
    Add(out, "stackmate_rooms", "gauge", "Rooms open (public and private).", rooms);
    Add(out, "stackmate_spectators", "gauge", "Spectators watching a room.", spectators);
    Add(out, "stackmate_forwarded_players", "gauge",
        "Players of this node whose room another node referees (with --redis).", forwardedPlayers);
    Add(out, "stackmate_remote_players", "gauge",
        "Players of other nodes in the rooms this node referees (with --redis).", remotePlayers);
    Add(out, "stackmate_relays_total", "counter", "Moves and votes relayed between players.",
        static_cast<long long>(relays));
    // This counter and the next are atomics that other threads may raise meanwhile, so each is
    // loaded once.
    Add(out, "stackmate_rejected_messages_total", "counter",
        "Messages refused as malformed, illegal or out of place.",
        static_cast<long long>(rejectedMessages.load()));
    Add(out, "stackmate_refused_connections_total", "counter",
        "Connections refused at the handshake (connection limit).",
        static_cast<long long>(refusedConnections.load()));
    return out;
}

}  // namespace stackmate::server
