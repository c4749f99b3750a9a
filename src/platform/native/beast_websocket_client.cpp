/*
 * Runs one WebSocket connection on its own network thread and hands the results back as queued
 * closures. Connect posts Start, which chains resolve, connect, handshake and a read loop; each
 * handler holds a shared pointer that keeps the Connection alive. Send and Close are posted to the
 * same single-threaded io_context, so the Connection's fields need no lock; the event queue has a
 * mutex and open_ is atomic. Callbacks run only inside DispatchEvents, so the owner must keep
 * calling it.
 */
#include "platform/native/beast_websocket_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace stackmate::platform {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

constexpr int CLOSE_ABNORMAL = 1006;
constexpr auto CONNECT_TIMEOUT = std::chrono::seconds(10);

}  // namespace

bool ParseWebSocketUrl(const std::string& url, WebSocketUrl& out) {
    const std::string scheme = "ws://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    out.path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string authority = rest.substr(0, slash);
    out.port = "80";
    const size_t colon = authority.rfind(':');
    // Colons inside a bracketed address do not start a port: [::1] keeps port 80 and becomes host
    // ::1 once the brackets are stripped.
    if (colon != std::string::npos && authority.find(']') == std::string::npos) {
        out.port = authority.substr(colon + 1);
        authority.resize(colon);
    }
    if (authority.size() > 2 && authority.front() == '[' && authority.back() == ']')
        authority = authority.substr(1, authority.size() - 2);
    out.host = authority;
    // The order matters: the digit and length tests come before stoi, which then sees at most
    // 99999 and cannot throw. 65535 passes, 65536 does not.
    if (out.host.empty() || out.port.empty() ||
        out.port.find_first_not_of("0123456789") != std::string::npos || out.port.size() > 5 ||
        std::stoi(out.port) > 65535)
        return false;
    return true;
}

// Everything of one connection that lives on the network thread.
struct BeastWebSocketClient::Connection : std::enable_shared_from_this<Connection> {
    explicit Connection(BeastWebSocketClient& owner) : owner(owner) {}

    BeastWebSocketClient& owner;
    boost::asio::io_context ioc{1};
    // Keeps ioc.run() from returning for lack of pending handlers; it is reset when the connection
    // ends so that the thread can finish.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{
        ioc.get_executor()};
    tcp::resolver resolver{ioc};
    websocket::stream<beast::tcp_stream> ws{ioc};
    beast::flat_buffer buffer;
    // Texts with their sent callbacks, in sending order. The front one stays in place while it is
    // written, because async_write reads from its memory without copying it.
    std::deque<std::pair<std::string, std::function<void()>>> writes;
    bool writing = false;
    bool closeWanted = false;
    bool closing = false;
    bool ended = false;
    WebSocketUrl url;

    // The ended flag lets only the first outcome be reported. The error is queued before the
    // close, so onError runs ahead of onClose.
    void Fail(const std::string& error) {
        if (ended) return;
        ended = true;
        owner.open_ = false;
        owner.Queue([&o = owner, error] {
            if (o.callbacks_.onError) o.callbacks_.onError(error);
        });
        owner.Queue([&o = owner] {
            if (o.callbacks_.onClose) o.callbacks_.onClose(CLOSE_ABNORMAL);
        });
        work.reset();
    }

    void Closed(int code) {
        if (ended) return;
        ended = true;
        owner.open_ = false;
        owner.Queue([&o = owner, code] {
            if (o.callbacks_.onClose) o.callbacks_.onClose(code);
        });
        work.reset();
    }

    void Start() {
        auto self = shared_from_this();
        resolver.async_resolve(url.host, url.port,
                               [self](beast::error_code e, tcp::resolver::results_type results) {
                                   if (e) return self->Fail("Unable to connect: " + e.message());
                                   self->OnResolve(results);
                               });
    }

    void OnResolve(const tcp::resolver::results_type& results) {
        // Close may have been requested after the resolver finished but before this handler ran.
        if (closeWanted) return Closed(CLOSE_ABNORMAL);
        beast::get_lowest_layer(ws).expires_after(CONNECT_TIMEOUT);
        auto self = shared_from_this();
        beast::get_lowest_layer(ws).async_connect(
            results, [self](beast::error_code e, const tcp::endpoint&) {
                if (e) return self->Fail("Unable to connect: " + e.message());
                self->OnConnect();
            });
    }

    void OnConnect() {
        if (closeWanted) return Closed(CLOSE_ABNORMAL);
        // The TCP stream's deadline must be off before the websocket timeouts take over, or it
        // would later cut the live connection.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::client);
        timeout.handshake_timeout = CONNECT_TIMEOUT;
        ws.set_option(timeout);
        auto self = shared_from_this();
        ws.async_handshake(url.host, url.path, [self](beast::error_code e) {
            if (e) return self->Fail("Unable to connect: " + e.message());
            self->OnHandshake();
        });
    }

    void OnHandshake() {
        owner.open_ = true;
        owner.Queue([&o = owner] {
            if (o.callbacks_.onOpen) o.callbacks_.onOpen();
        });
        if (closeWanted) StartClose();
        Read();
        // Texts sent while still connecting have waited in the queue; this starts the first of
        // them.
        if (!writes.empty() && !writing) Write();
    }

    // Keeps one read outstanding by starting the next from the handler. This loop is also where
    // the end of an open connection is normally noticed.
    void Read() {
        auto self = shared_from_this();
        ws.async_read(buffer, [self](beast::error_code e, size_t) {
            if (e) {
                if (e == websocket::error::closed) return self->Closed(self->ws.reason().code);
                // After our own close has started, a read error is an expected end, so onError is
                // not called.
                if (self->closing) return self->Closed(CLOSE_ABNORMAL);
                return self->Fail(e.message());
            }
            std::string text = beast::buffers_to_string(self->buffer.data());
            // Without this the next message would be appended to the one just read.
            self->buffer.consume(self->buffer.size());
            self->owner.Queue([&o = self->owner, text = std::move(text)] {
                if (o.callbacks_.onMessage) o.callbacks_.onMessage(text);
            });
            self->Read();
        });
    }

    void Send(std::string text, std::function<void()> sent) {
        if (ended || closeWanted) return;
        writes.emplace_back(std::move(text), std::move(sent));
        // A stream allows one text write at a time; a later text waits for the handler in Write to
        // pick it up.
        if (owner.open_ && !writing) Write();
    }

    void Write() {
        writing = true;
        ws.text(true);
        auto self = shared_from_this();
        ws.async_write(boost::asio::buffer(writes.front().first),
                       [self](beast::error_code e, size_t) {
                           self->writing = false;
                           if (e) return;  // the read reports the end
                           // The callback is moved out before pop_front destroys its entry, and
                           // runs on the dispatching thread.
                           if (auto sent = std::move(self->writes.front().second))
                               self->owner.Queue(std::move(sent));
                           self->writes.pop_front();
                           // A requested close waits for the queue: with three texts pending, it
                           // starts after the third is written.
                           if (!self->writes.empty())
                               self->Write();
                           else if (self->closeWanted)
                               self->StartClose();
                       });
    }

    void Close() {
        if (ended || closeWanted) return;
        closeWanted = true;
        if (!owner.open_) {
            // Still connecting: the pending step ends as closed.
            boost::system::error_code ignored;
            resolver.cancel();
            beast::get_lowest_layer(ws).socket().close(ignored);
            return;
        }
        if (!writing) StartClose();
    }

    void StartClose() {
        if (closing) return;
        closing = true;
        auto self = shared_from_this();
        // Success reports nothing here, because the outstanding read then ends and calls Closed.
        ws.async_close(websocket::close_code::normal, [self](beast::error_code e) {
            if (e) self->Closed(CLOSE_ABNORMAL);
        });
    }
};

BeastWebSocketClient::BeastWebSocketClient() = default;

BeastWebSocketClient::~BeastWebSocketClient() {
    // The thread is not joinable when Connect rejected the URL, since it was never started.
    if (!connection_ || !thread_.joinable()) return;
    // Everything still pending is aborted and runs out on the network thread, which then ends.
    auto connection = connection_;
    // Posted because the socket and resolver belong to the network thread. Setting ended first
    // keeps the aborted handlers from queueing errors or closes.
    boost::asio::post(connection->ioc, [connection] {
        connection->ended = true;
        connection->work.reset();
        boost::system::error_code ignored;
        connection->resolver.cancel();
        beast::get_lowest_layer(connection->ws).socket().close(ignored);
    });
    // The Connection refers back to this client, so the thread must be finished before the members
    // are destroyed.
    thread_.join();
}

void BeastWebSocketClient::SetCallbacks(Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
}

void BeastWebSocketClient::Queue(std::function<void()> event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void BeastWebSocketClient::Connect(const std::string& url) {
    if (connection_) return;  // one connection per client
    connection_ = std::make_shared<Connection>(*this);
    // Here Fail runs on the calling thread, before a network thread exists. The caller still hears
    // of it through DispatchEvents, and the client cannot be connected again.
    if (!ParseWebSocketUrl(url, connection_->url)) {
        connection_->Fail("Unable to connect: not a ws:// URL: " + url);
        return;
    }
    auto connection = connection_;
    boost::asio::post(connection->ioc, [connection] { connection->Start(); });
    thread_ = std::thread([connection] { connection->ioc.run(); });
}

void BeastWebSocketClient::Send(const std::string& text, std::function<void()> sent) {
    if (!connection_) return;
    auto connection = connection_;
    boost::asio::post(connection->ioc, [connection, text, sent = std::move(sent)]() mutable {
        connection->Send(std::move(text), std::move(sent));
    });
}

void BeastWebSocketClient::Close() {
    if (!connection_) return;
    auto connection = connection_;
    boost::asio::post(connection->ioc, [connection] { connection->Close(); });
}

void BeastWebSocketClient::DispatchEvents() {
    // The events are taken out under the lock and run without it, so callbacks do not block the
    // network thread. Events queued meanwhile wait for the next call.
    std::vector<std::function<void()>> events;
    {
        std::lock_guard lock(mutex_);
        events.swap(events_);
    }
    for (auto& event : events)
        event();
}

}  // namespace stackmate::platform
