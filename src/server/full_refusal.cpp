/*
 * Refuses a client over the WebSocket itself: the upgrade is completed, then closed with a code
 * and a reason. RefuseAsFull creates the object and lets go of it; from then on the pending
 * handler's shared pointer keeps it alive, and when the last handler is gone the socket and its
 * slot are released with it.
 */
#include "server/full_refusal.h"

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>

#include "online/protocol.h"

namespace stackmate::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

class FullRefusal : public std::enable_shared_from_this<FullRefusal> {
  public:
    FullRefusal(boost::asio::ip::tcp::socket&& socket, std::unique_ptr<SocketSlots::Slot> slot)
        : ws_(std::move(socket)), slot_(std::move(slot)) {}

    void Run(beast::http::request<beast::http::string_body> request, std::chrono::seconds timeout) {
        // The stream's own time limit covers the upgrade and the close alike.
        beast::get_lowest_layer(ws_).expires_after(timeout);
        // Set before async_accept, which builds the response that this changes.
        ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
            response.set(beast::http::field::server, "stackmate-server");
        }));
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error) return;
            // The close waits for the client's close frame (what it sends first is dropped),
            // then shuts the socket.
            self->ws_.async_close(
                websocket::close_reason(
                    static_cast<websocket::close_code>(online::CLOSE_SERVER_FULL), "server full"),
                [self](beast::error_code) {});
        });
    }

  private:
    websocket::stream<beast::tcp_stream> ws_;
    // Not used by any method: it is held for its lifetime alone, so the socket stays counted while
    // this object exists.
    std::unique_ptr<SocketSlots::Slot> slot_;
};

}  // namespace

void RefuseAsFull(boost::asio::ip::tcp::socket&& socket,
                  beast::http::request<beast::http::string_body> request,
                  std::unique_ptr<SocketSlots::Slot> slot, std::chrono::seconds timeout) {
    // Run calls shared_from_this, so a shared pointer has to own the object already.
    std::make_shared<FullRefusal>(std::move(socket), std::move(slot))
        ->Run(std::move(request), timeout);
}

}  // namespace stackmate::server
