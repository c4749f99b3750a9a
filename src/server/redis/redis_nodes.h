#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/keyed_hash.h"
#include "server/node_bus.h"
#include "server/redis/redis_connection.h"
#include "server/redis/redis_directory.h"

namespace stackmate::server::redis {

// Where Redis is: from a URL of the form redis://HOST:PORT and nothing else.
struct RedisAddress {
    std::string host;
    uint16_t port = 0;
};
// The address, or nothing with the reason in `error`.
std::optional<RedisAddress> ParseRedisUrl(const std::string& url, std::string& error);

// This server as one node of several sharing their players through Redis: the directory,
// the channels between the nodes (Redis pub/sub) and the node's liveness key, renewed every
// heartbeat and deleted when the node stops. Each start of a node is an instance of its own.
class RedisNodes : public NodeBus {
  public:
    // Connects, claims the node id and subscribes to this instance's channels; nullptr with the
    // reason in `error`. The id is refused while a running node holds it; the id of a node
    // that stopped (whose Redis connections are gone) is taken back at once, and what that
    // node held counts no longer. Runs `loop` until ready. What is kept in Redis of secrets
    // and room ids is keyed by `hash`.
    static std::unique_ptr<RedisNodes> Join(boost::asio::io_context& loop,
                                            const RedisAddress& address, const std::string& id,
                                            const KeyedHash& hash, std::string& error);
    ~RedisNodes() override;

    PlayerDirectory& Directory() { return *directory_; }
    // The node stops: its liveness key goes at once, so that no node sends it players.
    void Leave();
    // True once every command sent has been answered (or the connection is gone).
    bool Flushed() const { return commands_->Pending() == 0; }
    // Called when Redis is lost, or when another instance took the node's id while this one
    // hung: the node cannot go on.
    void OnLost(std::function<void()> lost);
    // What keeps the node from working: "" while Redis answers its heartbeats, else how long
    // it has been silent.
    std::string Trouble() const;

    const std::string& Node() const override { return node_; }
    void Up(const RoomHome& home, const NodeFrame& frame) override;
    void Down(const std::string& node, const std::string& roomId, const NodeFrame& frame) override;
    void Listen(Handler handler) override { handler_ = std::move(handler); }
    void IsAlive(const std::string& node, std::function<void(bool)> done) override;

  private:
    enum class Claim { WAITING, CLAIMED, TAKEN, FAILED };
    RedisNodes(boost::asio::io_context& loop, std::string id);
    // Claims the id for this instance: `claim` and, when it fails, `why`.
    void ClaimId(Claim& claim, std::string& why);
    void Heartbeat();
    void OnChannel(std::string_view channel, std::string_view message);

    std::string id_;
    std::string instance_;
    std::string node_;  // NodeName(id_, instance_)
    std::unique_ptr<RedisConnection> commands_;
    std::unique_ptr<RedisConnection> subscriber_;
    std::unique_ptr<RedisDirectory> directory_;
    boost::asio::steady_timer heartbeat_;
    std::chrono::steady_clock::time_point lastAnswer_ = std::chrono::steady_clock::now();
    Handler handler_;
    std::function<void()> lost_;
    bool left_ = false;
};

}  // namespace stackmate::server::redis
