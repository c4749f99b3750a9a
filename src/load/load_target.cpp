#include "load/load_target.h"

#include <charconv>

#include <boost/asio/ip/address.hpp>

namespace stackmate::load {

std::optional<LoadTarget> ParseLoopbackUrl(const std::string& url, std::string& error) {
    const std::string scheme = "ws://";
    if (url.rfind(scheme, 0) != 0) {
        error = "'" + url + "' is not a ws:// URL";
        return std::nullopt;
    }
    std::string rest = url.substr(scheme.size());
    LoadTarget target;
    if (const size_t slash = rest.find('/'); slash != std::string::npos) {
        target.path = rest.substr(slash);
        rest.resize(slash);
    }
    std::string host, port;
    // An IPv6 host has colons of its own, so the brackets mark its end: "[::1]:7777" gives host
    // "::1" and port "7777".
    if (!rest.empty() && rest.front() == '[') {  // [::1]:7777
        const size_t close = rest.find(']');
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':') {
            error = "'" + url + "' has no port";
            return std::nullopt;
        }
        host = rest.substr(1, close - 1);
        port = rest.substr(close + 2);
    } else {
        const size_t colon = rest.rfind(':');
        if (colon == std::string::npos) {
            error = "'" + url + "' has no port";
            return std::nullopt;
        }
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    int number = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    // from_chars stops at the first non-digit without an error, so the end check is what refuses
    // "77x".
    if (ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
        error = "'" + url + "' has no valid port";
        return std::nullopt;
    }
    target.port = static_cast<uint16_t>(number);
    if (host == "localhost") host = "127.0.0.1";
    boost::system::error_code bad;
    // make_address reads literal addresses and looks up no names, so a host name other than
    // localhost fails here.
    const auto address = boost::asio::ip::make_address(host, bad);
    if (bad || !address.is_loopback()) {
        error = "'" + host +
                "' is not a loopback address: the load tool only connects to "
                "127.0.0.0/8, ::1 or localhost";
        return std::nullopt;
    }
    target.host = address.to_string();
    return target;
}

}  // namespace stackmate::load
