#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace stackmate::test {

// A WebSocket server on a free loopback port for one client, answering each frame it gets as
// its script says. What it received is kept in order.
class ScriptedServer {
  public:
    // The frames to send back for a received frame (none: send nothing); a reply "@wait MS"
    // pauses MS milliseconds instead.
    using Script = std::function<std::vector<std::string>(const std::string& received)>;
    explicit ScriptedServer(Script script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> Received() const;
    // True once the client closed the connection (or broke it).
    bool ClientGone() const { return gone_; }

  private:
    void Serve();

    Script script_;
    boost::asio::io_context ioc_;
    boost::asio::ip::tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::atomic<bool> gone_{false};
    std::atomic<int> socketFd_{-1};
    std::thread thread_;
};

}  // namespace stackmate::test
