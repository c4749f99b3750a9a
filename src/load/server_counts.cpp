/*
 * Adds up what the nodes of a server report about their own load. ReadServerCounts goes through
 * the targets one after another, GetMetrics fetches each node's text over plain HTTP, and
 * ParseServerCounts picks four counts out of it. A failed request or an incomplete text ends the
 * whole read with nothing, so a caller gets the total over all the targets or none, not a partial
 * sum.
 */
#include "load/server_counts.h"

#include <chrono>
#include <set>
#include <sstream>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace stackmate::load {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// One budget for connecting, sending and reading together, given afresh to each target.
constexpr auto METRICS_TIMEOUT = std::chrono::seconds(5);

// The body of GET /metrics, or nothing with the reason in `error`.
std::optional<std::string> GetMetrics(const LoadTarget& target, std::string& error) {
    boost::asio::io_context ioc;
    beast::tcp_stream stream(ioc);
    http::request<http::empty_body> request(http::verb::get, "/metrics", 11);
    request.set(http::field::host, target.host);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    beast::error_code failure;
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address(target.host),
                                                  target.port);
    // Set once, before the connect, so the deadline spans the whole chain below. Beast applies it
    // only to asynchronous operations, which is why a call that blocks its caller is still written
    // with handlers.
    stream.expires_after(METRICS_TIMEOUT);
    stream.async_connect(endpoint, [&](beast::error_code e) {
        if (e) return void(failure = e);
        http::async_write(stream, request, [&](beast::error_code e, size_t) {
            if (e) return void(failure = e);
            http::async_read(stream, buffer, response,
                             [&](beast::error_code e, size_t) { failure = e; });
        });
    });
    // Returns when no step is left, after the read or the first error, so the locals the handlers
    // hold by reference outlive them.
    ioc.run();
    const std::string where = target.host + ":" + std::to_string(target.port);
    if (failure) {
        error = "/metrics of " + where + ": " + failure.message();
        return std::nullopt;
    }
    if (response.result() != http::status::ok) {
        error = "/metrics of " + where + " answered " + std::to_string(response.result_int());
        return std::nullopt;
    }
    return std::move(response.body());
}

}  // namespace

std::optional<ServerCounts> ParseServerCounts(const std::string& metrics) {
    ServerCounts counts;
    int found = 0;
    std::istringstream lines(metrics);
    for (std::string name; lines >> name;) {
        // Extraction stops before the line end, so getline drops just the rest of this comment
        // line, even after a bare "#".
        if (name.starts_with("#")) {
            std::getline(lines, name);
            continue;
        }
        // Read as floating point because a sample may be written with an exponent: 1.5e3 becomes
        // 1500. A name with no readable number after it rejects the whole text.
        long double value = 0;
        if (!(lines >> value)) return std::nullopt;
        if (name == "stackmate_connections")
            counts.connections = static_cast<int64_t>(value), ++found;
        else if (name == "stackmate_relays_total")
            counts.relays = static_cast<uint64_t>(value), ++found;
        else if (name == "stackmate_rejected_messages_total")
            counts.rejectedMessages = static_cast<uint64_t>(value), ++found;
        else if (name == "stackmate_refused_connections_total")
            counts.refusedConnections = static_cast<uint64_t>(value), ++found;
    }
    if (found != 4) return std::nullopt;
    return counts;
}

std::optional<ServerCounts> ReadServerCounts(const std::vector<LoadTarget>& targets,
                                             std::string& error) {
    ServerCounts sum;
    std::set<std::pair<std::string, uint16_t>> read;
    for (const LoadTarget& target : targets) {
        // Targets that differ only in path are one node: listed twice, its 50 connections still
        // add 50, not 100.
        if (!read.insert({target.host, target.port}).second) continue;
        const auto text = GetMetrics(target, error);
        if (!text) return std::nullopt;
        const auto counts = ParseServerCounts(*text);
        if (!counts) {
            error = "/metrics of " + target.host + ":" + std::to_string(target.port) +
                    " lacks the server's counts";
            return std::nullopt;
        }
        sum.connections += counts->connections;
        sum.relays += counts->relays;
        sum.rejectedMessages += counts->rejectedMessages;
        sum.refusedConnections += counts->refusedConnections;
    }
    return sum;
}

}  // namespace stackmate::load
