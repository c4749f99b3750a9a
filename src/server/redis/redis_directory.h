#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include <boost/asio/steady_timer.hpp>

#include "server/keyed_hash.h"
#include "server/player_directory.h"
#include "server/redis/redis_connection.h"

namespace stackmate::server::redis {

// The directory of several nodes, in Redis. Each check-and-change is one Lua script, which
// Redis runs alone, so two nodes never take the same queued player or the same free seat.
// Queue entries, room names and room homes of a node whose liveness key has expired, or names
// another instance of its id, are skipped at once and expire themselves later. Redis holds no
// room's id: a room is named there by its keyed digest, which the other nodes also use to
// reach it.
class RedisDirectory : public PlayerDirectory {
  public:
    // Secrets and room ids are kept in Redis only as digests under `hash`.
    RedisDirectory(boost::asio::io_context& loop, RedisConnection& redis, std::string node,
                   KeyedHash hash);

    void Queue(int variant, const Seeker& self,
               std::function<void(std::optional<Seeker>)> done) override;
    void Unqueue(int variant, const Seeker& self) override;
    // In redis_rated_queue.cpp: a sorted set per variant, scored by rating.
    void QueueRated(int variant, const Seeker& self, double window,
                    std::function<void(std::optional<Seeker>)> done) override;
    void UnqueueRated(int variant, const Seeker& self) override;
    void ClaimPrivate(int variant, const std::string& secret, const std::string& newRoom,
                      std::function<void(PrivateClaim)> done) override;
    void ForgetPrivate(int variant, const std::string& secret, const std::string& room) override;
    void ReleaseSeat(int variant, const std::string& secret, const std::string& room) override;
    void FindWatchable(const std::string& secret,
                       std::function<void(std::optional<RoomHome>)> done) override;
    void FindRoom(const std::string& roomId, const std::string& secret, FoundRoom done) override;
    bool HandOver(const HandedRoom& room) override;
    void RoomOpened(const std::string& roomId) override;
    void RoomClosed(const std::string& roomId) override;

    // The room of this node that `token` names on a channel: a room's digest (which other
    // nodes know it by) gives the room's id; anything else is the id already.
    std::string RoomOf(const std::string& token) const;

  private:
    void RefreshRooms();
    // Where the room named by `digest` in Redis is refereed, as the lobby of this node finds it.
    RoomHome Home(const std::string& node, const std::string& digest) const;

    RedisConnection& redis_;
    std::string node_;
    KeyedHash hash_;
    // This node's rooms by their digests, whose keys are kept from expiring while they last;
    // and the rooms whose private names it is claiming.
    std::unordered_map<std::string, std::string> rooms_;
    std::unordered_map<std::string, std::string> claims_;
    std::unordered_set<std::string> names_;  // this node's private room keys
    boost::asio::steady_timer refresh_;
};

}  // namespace stackmate::server::redis
