#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

namespace stackmate::server {

class WebSocketSession;

// Frames and closes the lobby's thread hands to the connections of one I/O event loop,
// gathered so that one wake-up of the loop carries all those that came meanwhile: waking a
// loop that waits for its sockets costs a system call, which at thousands of relays a second
// was a quarter of the lobby thread's time. Each connection's frames and its close keep their
// order.
class LoopOutbox {
  public:
    explicit LoopOutbox(boost::asio::io_context& loop) : loop_(loop) {}

    // From any thread.
    void Send(std::shared_ptr<WebSocketSession> session, std::string text);
    void Close(std::shared_ptr<WebSocketSession> session);

  private:
    struct Item {
        std::shared_ptr<WebSocketSession> session;
        std::string text;
        bool close = false;
    };
    void Put(Item item);
    // On the loop: everything put so far.
    void Deliver();

    boost::asio::io_context& loop_;
    std::mutex mutex_;
    std::vector<Item> pending_;
    std::vector<Item> delivering_;  // kept to reuse its storage
    bool posted_ = false;
};

}  // namespace stackmate::server
