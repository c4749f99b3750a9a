#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stackmate::load {

// Where the load goes: a ws:// URL whose host is a loopback address (127.0.0.0/8, ::1 or
// localhost), never anything else.
struct LoadTarget {
    std::string host;  // the address as connected to ("127.0.0.1", "::1")
    uint16_t port = 0;
    std::string path = "/";
};

// Nothing, with the reason in `error`, for a URL that is malformed or not on loopback.
std::optional<LoadTarget> ParseLoopbackUrl(const std::string& url, std::string& error);

}  // namespace stackmate::load
