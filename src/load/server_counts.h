#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "load/load_target.h"

namespace stackmate::load {

// What a server counts of the load, read from its /metrics.
struct ServerCounts {
    int64_t connections = 0;  // WebSocket connections open now
    uint64_t relays = 0;
    uint64_t rejectedMessages = 0;
    uint64_t refusedConnections = 0;
};

// The counts in a /metrics text; nothing when one of them is missing.
std::optional<ServerCounts> ParseServerCounts(const std::string& metrics);

// GET /metrics of each target (each node once) within a few seconds, the counts added up;
// nothing, with the reason in `error`, when a target answers no metrics (the Node relay).
std::optional<ServerCounts> ReadServerCounts(const std::vector<LoadTarget>& targets,
                                             std::string& error);

}  // namespace stackmate::load
