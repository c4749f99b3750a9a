#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "server/frame_counting_stream.h"
#include "server/peer.h"
#include "server/server_options.h"
#include "server/socket_slots.h"

namespace stackmate::server {

class Lobby;

// One WebSocket connection: accepts the upgrade, reads one message at a time and hands it to
// the lobby, writes queued frames one after another, pings an idle peer and closes one that
// stays silent, and cuts a connection that floods or lets its queue grow without reading.
class WebSocketSession : public Peer, public std::enable_shared_from_this<WebSocketSession> {
  public:
    // `slot` is the socket's place among the server's sockets, given back when the session goes.
    WebSocketSession(boost::asio::ip::tcp::socket&& socket, Lobby& lobby,
                     const ServerOptions& options, uint64_t id, std::string address,
                     std::unique_ptr<SocketSlots::Slot> slot);
    ~WebSocketSession() override;

    void Run(boost::beast::http::request<boost::beast::http::string_body> request);

    uint64_t Id() const override { return id_; }
    const std::string& Address() const override { return address_; }
    void Send(std::string text) override;
    void Close() override;

  private:
    // Runs `f` where the lobby runs: at once on a shared event loop, else posted to it.
    template <typename F>
    void ToLobby(F&& f);
    void SendHere(std::string text);
    void CloseHere();
    bool OwnLoop() const { return options_.ioThreads > 1; }
    void OnAccept(boost::beast::error_code error);
    void Read();
    void OnRead(boost::beast::error_code error, size_t bytes);
    void Write();
    void OnWrite(boost::beast::error_code error, size_t bytes);
    void StartClose();
    void Ended(boost::beast::error_code error);
    // Counts one frame (of a message, a fragment or a control frame) in the rate window; true
    // when the connection sent too many, after which the lobby is told once.
    bool Flooding();

    boost::beast::websocket::stream<FrameCountingStream<boost::beast::tcp_stream>> ws_;
    boost::beast::flat_buffer buffer_;
    Lobby& lobby_;
    const ServerOptions& options_;
    uint64_t id_;
    std::string address_;
    std::unique_ptr<SocketSlots::Slot> slot_;
    std::deque<std::string> queue_;
    bool writing_ = false;
    bool closeWanted_ = false;
    bool closing_ = false;
    bool open_ = false;
    bool ended_ = false;
    bool flooded_ = false;
    std::chrono::steady_clock::time_point windowStart_{};
    int windowCount_ = 0;
};

}  // namespace stackmate::server
