/*
 * Serves one WebSocket client on a thread of its own. The constructor binds a port and starts the
 * thread, which accepts a connection, then reads a frame, records it, runs the script on it and
 * sends the replies, until an error or a close ends the loop. The test's thread sees the progress
 * through the locked list and the atomic flag.
 */
#include "support/online/scripted_server.h"

#include <sys/socket.h>

#include <chrono>
#include <thread>

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

namespace stackmate::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

ScriptedServer::ScriptedServer(Script script)
    : script_(std::move(script)),
      acceptor_(ioc_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    port_ = acceptor_.local_endpoint().port();
    // Started last, when the port and the other members the thread uses are ready.
    thread_ = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
    // Wakes the serving thread wherever it blocks: in the accept (a connection of our own)
    // or in a read (the socket shut down).
    beast::error_code ignored;
    if (socketFd_ < 0) {
        tcp::socket poke(ioc_);
        poke.connect(acceptor_.local_endpoint(), ignored);
        if (thread_.joinable()) thread_.join();
        return;
    }
    ::shutdown(socketFd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
}

// Returns a copy made under the lock, since the serving thread may append at the same time.
std::vector<std::string> ScriptedServer::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void ScriptedServer::Serve() {
    beast::error_code error;
    tcp::socket socket(ioc_);
    acceptor_.accept(socket, error);
    if (error) {
        gone_ = true;
        return;
    }
    // Taken before the move below, after which this socket object no longer owns the descriptor.
    socketFd_ = socket.native_handle();
    beast::websocket::stream<tcp::socket> ws(std::move(socket));
    ws.accept(error);
    while (!error) {
        beast::flat_buffer buffer;
        ws.read(buffer, error);
        if (error) break;
        const std::string text = beast::buffers_to_string(buffer.data());
        {
            // Recorded before the script replies, so a client that has its answer will find the
            // frame in Received.
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(text);
        }
        for (const std::string& reply : script_(text)) {
            // "@wait 250" leaves "250" after its first 6 characters and sleeps 250 ms.
            if (reply.rfind("@wait ", 0) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(reply.substr(6))));
                continue;
            }
            ws.text(true);
            ws.write(asio::buffer(reply), error);
        }
    }
    gone_ = true;
}

}  // namespace stackmate::test
