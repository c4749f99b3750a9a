// The archive's requests on a desktop or a server: Boost.Beast on a thread of its own.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "online/archive_client.h"

namespace stackmate::online {

namespace {
namespace beast = boost::beast;
namespace http = beast::http;
constexpr std::chrono::seconds TIMEOUT{5};
}  // namespace

// Runs one blocking request on a new thread. The callback is not called on that thread but queued
// in answers_. An address that cannot be parsed is the exception: done then hears nullopt at once,
// on the caller's thread.
void ArchiveClient::Get(const std::string& server, const std::string& target,
                        const std::string& token,
                        std::function<void(std::optional<std::string>)> done) {
    const auto address = HostAndPort(server);
    if (!address) return done(std::nullopt);
    {
        // Counted before the thread starts, because the thread counts it down again when it ends.
        std::lock_guard lock(mutex_);
        ++running_;
    }
    // The strings are captured by value, since the caller's may be gone before the thread reads
    // them. The client is captured as a bare pointer, so it must outlive the thread.
    threads_.emplace_back([this, address = *address, target, token, done = std::move(done)] {
        std::optional<std::string> body;
        try {
            boost::asio::io_context ioc;
            boost::asio::ip::tcp::resolver resolver(ioc);
            beast::tcp_stream stream(ioc);
            stream.expires_after(TIMEOUT);
            stream.connect(resolver.resolve(address.first, address.second));
            http::request<http::empty_body> request{http::verb::get, target, 11};
            request.set(http::field::host, address.first);
            if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
            http::write(stream, request);
            beast::flat_buffer buffer;
            http::response_parser<http::string_body> parser;
            // A body over 4 MiB (4194304 bytes) makes the read throw, which ends as no answer.
            parser.body_limit(4 * 1024 * 1024);
            http::read(stream, buffer, parser);
            // A status other than 200 leaves the body unset, so the callback hears nullopt as it
            // does after a failure.
            if (parser.get().result() == http::status::ok) body = parser.get().body();
        } catch (const std::exception&) {
            // No answer: the callback hears nothing.
        }
        // One lock covers both steps, so nobody holding mutex_ sees the request finished while its
        // answer is still missing.
        std::lock_guard lock(mutex_);
        --running_;
        answers_.push_back([done, body = std::move(body)] { done(body); });
    });
}

}  // namespace stackmate::online
