/*
 * Carries text messages between one WebSocket peer and the lobby. After the upgrade a single chain
 * of reads runs, each OnRead judging a message, passing it on and starting the next read. Outgoing
 * text joins a queue that Write and OnWrite empty one frame at a time. With several I/O threads,
 * the lobby and the connection reach each other only by posting, so the queue and the flags stay
 * on the connection's loop. The end is reported from the read side, through Ended.
 */
#include "server/websocket_session.h"

#include <spdlog/spdlog.h>

#include <boost/asio/post.hpp>

#include "online/protocol.h"
#include "server/lobby.h"

namespace stackmate::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

// Frames longer than the protocol's limit are still read up to here, so that the sender can
// be told (message 8) before it is closed; beyond it the connection is cut at once.
constexpr size_t READ_LIMIT = 64 * 1024;
// Frames waiting for a peer that does not read; past this the connection is cut.
constexpr size_t MAX_QUEUED_FRAMES = 256;

}  // namespace

WebSocketSession::WebSocketSession(boost::asio::ip::tcp::socket&& socket, Lobby& lobby,
                                   const ServerOptions& options, uint64_t id)
    : ws_(std::move(socket)), lobby_(lobby), options_(options), id_(id) {}

WebSocketSession::~WebSocketSession() = default;

// On a shared loop `f` runs before this returns, so the lobby may call Send or Close from inside
// it. When posted, `f` runs later, which is why callers capture `self` to keep the session alive.
template <typename F>
void WebSocketSession::ToLobby(F&& f) {
    if (OwnLoop())
        boost::asio::post(lobby_.executor(), std::forward<F>(f));
    else
        f();
}

void WebSocketSession::Run(beast::http::request<beast::http::string_body> request) {
    // The WebSocket stream has timeouts of its own; a timer still armed on the TCP stream would
    // cut the connection despite them.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout;
    timeout.handshake_timeout = std::chrono::seconds(30);
    // With pings on, Beast pings after half this time of silence: at 60 seconds, after 30.
    timeout.idle_timeout = options_.idleTimeout;
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
        response.set(beast::http::field::server, "stackmate-server");
    }));
    ws_.read_message_max(READ_LIMIT);
    ws_.async_accept(request,
                     beast::bind_front_handler(&WebSocketSession::OnAccept, shared_from_this()));
}

void WebSocketSession::OnAccept(beast::error_code error) {
    if (error) {
        spdlog::info("connection {}: handshake failed: {}", id_, error.message());
        return;
    }
    // Until this is set Send and Close do nothing, and Ended tells the lobby nothing, so a failed
    // handshake never reaches it.
    open_ = true;
    windowStart_ = std::chrono::steady_clock::now();
    ToLobby([this, self = shared_from_this()] { lobby_.OnOpen(self); });
    Read();
}

void WebSocketSession::Read() {
    ws_.async_read(buffer_,
                   beast::bind_front_handler(&WebSocketSession::OnRead, shared_from_this()));
}

// Counts in windows that begin with a message, not over a sliding second. With a limit of 20, the
// 21st message in a window returns true.
bool WebSocketSession::Flooding() {
    const auto now = std::chrono::steady_clock::now();
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        windowStart_ = now;
        windowCount_ = 0;
    }
    return ++windowCount_ > options_.maxMessagesPerSecond;
}

void WebSocketSession::OnRead(beast::error_code error, size_t bytes) {
    if (error) {
        if (error != websocket::error::closed)
            spdlog::info("connection {}: {}", id_, error.message());
        Ended();
        return;
    }
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (closing_ || closeWanted_) {
        Read();  // drain until the close handshake ends
        return;
    }
    if (Flooding()) {
        spdlog::warn("connection {} closed: more than {} messages a second", id_,
                     options_.maxMessagesPerSecond);
        ++lobby_.metrics().rejectedMessages;
        CloseHere();
    } else if (!ws_.got_text()) {
        ToLobby([this, self = shared_from_this()] { lobby_.RefuseFrame(id_, "binary frame"); });
    } else if (bytes > online::MAX_FRAME_BYTES) {
        ToLobby([this, self = shared_from_this()] { lobby_.RefuseFrame(id_, "frame over 1 KiB"); });
    } else {
        ToLobby([this, self = shared_from_this(), text = std::move(text)] {
            lobby_.OnMessage(id_, text);
        });
    }
    Read();
}

void WebSocketSession::Send(std::string text) {
    if (OwnLoop())
        boost::asio::post(ws_.get_executor(),
                          [self = shared_from_this(), text = std::move(text)]() mutable {
                              self->SendHere(std::move(text));
                          });
    else
        SendHere(std::move(text));
}

void WebSocketSession::SendHere(std::string text) {
    if (!open_ || closeWanted_ || closing_) return;
    if (queue_.size() >= MAX_QUEUED_FRAMES) {
        spdlog::warn("connection {} closed: it does not read its messages", id_);
        // Closing the socket fails the pending read, and OnRead then reports the end to the lobby.
        beast::get_lowest_layer(ws_).socket().close();
        return;
    }
    queue_.push_back(std::move(text));
    if (!writing_) Write();
}

void WebSocketSession::Write() {
    writing_ = true;
    ws_.text(true);
    // The buffer only points into the front string, so that element must stay queued until
    // OnWrite; appending to a deque does not move it.
    ws_.async_write(boost::asio::buffer(queue_.front()),
                    beast::bind_front_handler(&WebSocketSession::OnWrite, shared_from_this()));
}

void WebSocketSession::OnWrite(beast::error_code error, size_t) {
    writing_ = false;
    if (error) {
        queue_.clear();
        return;  // the read side reports the end
    }
    queue_.pop_front();
    if (!queue_.empty())
        Write();
    else if (closeWanted_)
        StartClose();
}

void WebSocketSession::Close() {
    if (OwnLoop())
        boost::asio::post(ws_.get_executor(), [self = shared_from_this()] { self->CloseHere(); });
    else
        CloseHere();
}

// Frames already queued still go out: while a write runs, only the wish is noted, and OnWrite
// starts the close once the queue is empty.
void WebSocketSession::CloseHere() {
    if (!open_ || closeWanted_ || closing_) return;
    closeWanted_ = true;
    if (!writing_) StartClose();
}

void WebSocketSession::StartClose() {
    if (closing_) return;
    closing_ = true;
    ws_.async_close(websocket::close_code::normal,
                    [self = shared_from_this()](beast::error_code) {});
}

// The lobby gets OnClosed at most once, and only for a connection it was given by OnOpen.
void WebSocketSession::Ended() {
    if (ended_) return;
    ended_ = true;
    if (open_) ToLobby([this, self = shared_from_this()] { lobby_.OnClosed(id_); });
}

}  // namespace stackmate::server
