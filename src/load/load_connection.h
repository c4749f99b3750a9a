#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "load/source_spread.h"

namespace stackmate::load {

// Who a load connection reports to; `tag` tells the owner's connections apart.
class ConnectionOwner {
  public:
    virtual ~ConnectionOwner() = default;
    virtual void OnOpen(int tag) = 0;
    virtual void OnMessage(int tag, std::string_view text) = 0;
    // The connection is gone; `clean` when it was closed from this side by Close().
    virtual void OnEnd(int tag, bool clean, const std::string& why) = 0;
};

// One client WebSocket of the load tool: connects from the next source address of `spread`,
// reads every frame (answering the server's pings), writes queued frames one after another,
// and closes with a close frame.
class LoadConnection : public std::enable_shared_from_this<LoadConnection> {
  public:
    LoadConnection(boost::asio::io_context& ioc, ConnectionOwner& owner, int tag,
                   SourceSpread& spread);

    void Start(const boost::asio::ip::tcp::endpoint& endpoint, std::string hostHeader,
               std::string path);
    void Send(std::string text);
    // A ping frame, unless the connection is closing; the server's pong is read and dropped.
    void Ping();
    void Close();

  private:
    // Binds the socket to its source address; false (the end reported) when that fails.
    bool BindSource(const boost::asio::ip::tcp::endpoint& endpoint);
    void Read();
    void Write();
    void End(bool clean, const std::string& why);

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    ConnectionOwner& owner_;
    int tag_;
    SourceSpread& spread_;
    int source_ = -1;
    std::deque<std::string> queue_;
    bool open_ = false;
    bool writing_ = false;
    bool closeWanted_ = false;
    bool closing_ = false;
    bool ended_ = false;
    bool pinging_ = false;
};

}  // namespace stackmate::load
