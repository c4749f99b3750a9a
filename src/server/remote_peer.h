#pragma once

#include <boost/asio/any_io_executor.hpp>

#include "server/node_bus.h"
#include "server/peer.h"

namespace stackmate::server {

// A player whose connection another node holds, as the referee's lobby sees it: frames for
// it travel down the room's channel to that node, which delivers them.
class RemotePeer : public Peer {
  public:
    RemotePeer(uint64_t id, NodeBus& bus, std::string node, std::string roomId, uint64_t connection,
               std::string address, std::function<void(uint64_t)> closed)
        : id_(id),
          bus_(bus),
          node_(std::move(node)),
          roomId_(std::move(roomId)),
          connection_(connection),
          address_(std::move(address)),
          closed_(std::move(closed)) {}

    uint64_t Id() const override { return id_; }
    const std::string& Address() const override { return address_; }
    void Send(std::string text) override {
        bus_.Down(node_, roomId_,
                  {NodeFrame::SEND, bus_.Node(), connection_, 0, std::move(text), {}});
    }
    // The other node closes the connection; the lobby hears of the end at once (posted).
    void Close() override {
        bus_.Down(node_, roomId_, {NodeFrame::CLOSE, bus_.Node(), connection_, 0, {}, {}});
        closed_(id_);
    }
    const std::string& Node() const { return node_; }
    uint64_t Connection() const { return connection_; }

  private:
    uint64_t id_;
    NodeBus& bus_;
    std::string node_;
    std::string roomId_;
    uint64_t connection_;
    std::string address_;
    std::function<void(uint64_t)> closed_;
};

}  // namespace stackmate::server
