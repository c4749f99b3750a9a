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
                                   const ServerOptions& options, uint64_t id, std::string address,
                                   std::unique_ptr<SocketSlots::Slot> slot)
    : ws_(std::move(socket)),
      lobby_(lobby),
      options_(options),
      id_(id),
      address_(std::move(address)),
      slot_(std::move(slot)) {}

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
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout;
    // Also the time a closing peer has to answer the close frame.
    timeout.handshake_timeout = options_.handshakeTimeout;
    timeout.idle_timeout = options_.idleTimeout;
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
        response.set(beast::http::field::server, "stackmate-server");
    }));
    ws_.read_message_max(READ_LIMIT);
    // Every frame counts as it arrives: pings, pongs and the fragments of a message, empty
    // ones too, cost as much as whole messages.
    ws_.next_layer().OnFrame([this] { Flooding(); });
    ws_.async_accept(request,
                     beast::bind_front_handler(&WebSocketSession::OnAccept, shared_from_this()));
}

void WebSocketSession::OnAccept(beast::error_code error) {
    if (error) {
        spdlog::info("connection {} from {}: handshake failed: {}", id_, address_, error.message());
        return;
    }
    open_ = true;
    windowStart_ = std::chrono::steady_clock::now();
    ToLobby([this, self = shared_from_this()] { lobby_.OnOpen(self); });
    Read();
}

void WebSocketSession::Read() {
    ws_.async_read(buffer_,
                   beast::bind_front_handler(&WebSocketSession::OnRead, shared_from_this()));
}

bool WebSocketSession::Flooding() {
    if (flooded_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        windowStart_ = now;
        windowCount_ = 0;
    }
    if (++windowCount_ <= options_.maxMessagesPerSecond) return false;
    flooded_ = true;
    spdlog::warn("connection {} from {} closed: more than {} frames a second", id_, address_,
                 options_.maxMessagesPerSecond);
    // The lobby refuses it as it would an illegal turn: its seat ends at once. The frames
    // still coming are read and dropped until the close.
    ToLobby([this, self = shared_from_this()] { lobby_.RefuseFrame(id_, "flood"); });
    return true;
}

void WebSocketSession::OnRead(beast::error_code error, size_t bytes) {
    if (error) {
        Ended(error);
        return;
    }
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (closing_ || closeWanted_ || flooded_) {
        Read();  // drain until the close handshake ends
        return;
    }
    if (!ws_.got_text()) {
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
        spdlog::warn("connection {} from {} closed: it does not read its messages", id_, address_);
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

void WebSocketSession::Ended(beast::error_code error) {
    if (ended_) return;
    ended_ = true;
    // A frame that breaks the WebSocket protocol (1002), text that is no UTF-8 (1007) or a
    // message over the read limit (1009) is a refused message like any other.
    if (error == websocket::condition::protocol_violation ||
        error == websocket::error::message_too_big || error == websocket::error::buffer_overflow) {
        ++lobby_.metrics().rejectedMessages;
        spdlog::warn("connection {} from {} closed: {}", id_, address_, error.message());
    } else if (error != websocket::error::closed) {
        spdlog::info("connection {} from {}: {}", id_, address_, error.message());
    }
    if (open_) ToLobby([this, self = shared_from_this()] { lobby_.OnClosed(id_); });
}

}  // namespace stackmate::server
