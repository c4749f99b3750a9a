/*
 * Runs one client WebSocket as a chain of asynchronous steps: bind, connect, handshake, then a
 * read loop that lasts until the connection ends. Every pending handler holds a shared pointer to
 * the object, so it must be owned by a shared_ptr before Start is called. Sending and closing
 * share the queue and a few flags, which keep one write in flight and let queued texts go out
 * before the close frame. Failures of the bind, connect, handshake and read all arrive at End,
 * which tells the owner once.
 */
#include "load/load_connection.h"

#include <netinet/in.h>

#include <boost/asio/detail/socket_option.hpp>

namespace stackmate::load {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

// Bound to an address with no port, the socket takes its port at connect, where the kernel
// may reuse a port another server address already has: each pair of addresses gets the whole
// local port range.
using BindAddressNoPort =
    boost::asio::detail::socket_option::boolean<IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT>;

}  // namespace

LoadConnection::LoadConnection(boost::asio::io_context& ioc, ConnectionOwner& owner, int tag,
                               SourceSpread& spread)
    : ws_(ioc), owner_(owner), tag_(tag), spread_(spread) {}

bool LoadConnection::BindSource(const boost::asio::ip::tcp::endpoint& endpoint) {
    // Taken before the early return, so that End has a source to give back even when nothing is
    // bound.
    source_ = spread_.Take();
    // One source needs no bind (and a server on ::1 none of 127.0.0.x).
    if (spread_.Sources() == 1) return true;
    auto& socket = beast::get_lowest_layer(ws_).socket();
    const auto from = spread_.Address(source_);
    boost::system::error_code error;
    // A socket must be open before it takes options or a bind, and the option must precede the
    // bind to affect it. After the first failure the remaining steps are skipped and that error is
    // reported.
    socket.open(endpoint.protocol(), error);
    if (!error) socket.set_option(BindAddressNoPort(true), error);
    if (!error) socket.bind(boost::asio::ip::tcp::endpoint(from, 0), error);
    if (!error) return true;
    End(false, "bind " + from.to_string() + ": " + error.message());
    return false;
}

void LoadConnection::Start(const boost::asio::ip::tcp::endpoint& endpoint, std::string hostHeader,
                           std::string path) {
    // A failed bind has already called the owner's OnEnd by the time Start returns.
    if (!BindSource(endpoint)) return;
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(10));
    beast::get_lowest_layer(ws_).async_connect(
        endpoint, [self = shared_from_this(), hostHeader = std::move(hostHeader),
                   path = std::move(path)](beast::error_code error) {
            if (error) return self->End(false, "connect: " + error.message());
            // The ten seconds were for the connect; left running, they would also cut the open
            // connection. The WebSocket stream's own timeouts take over below.
            beast::get_lowest_layer(self->ws_).expires_never();
            boost::system::error_code ignored;
            beast::get_lowest_layer(self->ws_).socket().set_option(
                boost::asio::ip::tcp::no_delay(true), ignored);
            // The server pings; the read loop answers. No idle limit of our own.
            self->ws_.set_option(
                websocket::stream_base::timeout::suggested(beast::role_type::client));
            self->ws_.async_handshake(hostHeader, path, [self](beast::error_code e) {
                if (e) return self->End(false, "handshake: " + e.message());
                // Set before OnOpen, since Send drops texts while this is false and the owner may
                // send from that callback.
                self->open_ = true;
                self->Read();
                self->owner_.OnOpen(self->tag_);
            });
        });
}

void LoadConnection::Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, size_t) {
        if (error) {
            const bool clean = self->closeWanted_ || self->closing_;
            return self->End(clean, error == websocket::error::closed
                                        ? std::string("closed by the server")
                                        : error.message());
        }
        // The flat buffer is contiguous, so one view covers the message. The view dies at the
        // consume below: an owner that keeps the text must copy it.
        const auto data = self->buffer_.cdata();
        const std::string_view text(static_cast<const char*>(data.data()), data.size());
        if (!self->closeWanted_ && !self->closing_) self->owner_.OnMessage(self->tag_, text);
        self->buffer_.consume(self->buffer_.size());
        self->Read();
    });
}

void LoadConnection::Send(std::string text) {
    if (!open_ || closeWanted_ || closing_) return;
    queue_.push_back(std::move(text));
    // With three Sends in a row, the first starts writing and the other two just queue; the write
    // handler then sends them in order.
    if (!writing_) Write();
}

void LoadConnection::Write() {
    writing_ = true;
    ws_.text(true);
    // The text stays at the front of the queue until the handler pops it, because the write refers
    // to its memory.
    ws_.async_write(boost::asio::buffer(queue_.front()),
                    [self = shared_from_this()](beast::error_code error, size_t) {
                        self->writing_ = false;
                        if (error) {
                            self->queue_.clear();
                            return;  // the read side reports the end
                        }
                        self->queue_.pop_front();
                        if (!self->queue_.empty())
                            self->Write();
                        else if (self->closeWanted_)
                            self->Close();
                    });
}

void LoadConnection::Ping() {
    if (!open_ || closeWanted_ || closing_ || pinging_) return;
    pinging_ = true;
    ws_.async_ping({}, [self = shared_from_this()](beast::error_code) { self->pinging_ = false; });
}

void LoadConnection::Close() {
    if (ended_ || closing_) return;
    if (!open_) {  // still connecting: cut it
        closeWanted_ = true;
        // The cancelled step fails into End, where closeWanted_ makes it count as clean.
        beast::get_lowest_layer(ws_).cancel();
        return;
    }
    closeWanted_ = true;
    if (writing_) return;  // closes once the queue is written
    closing_ = true;
    ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
        // The pending read ends with `closed` (or an error) and reports the end.
    });
}

void LoadConnection::End(bool clean, const std::string& why) {
    if (ended_) return;
    ended_ = true;
    if (source_ >= 0) spread_.Give(source_);
    owner_.OnEnd(tag_, clean || closeWanted_, why);
}

}  // namespace stackmate::load
