#pragma once

#include <chrono>
#include <string>

#include "server/keyed_hash.h"

namespace stackmate::server::redis {

// The names everything of the game server keeps in Redis goes by.
inline const std::string KEY_PREFIX = "stackmate:";
// A running node goes by "ID.INSTANCE" among the others: its operator's id and a number new
// at each start, so that a node restarted with the same id is told from the one that crashed.
inline std::string NodeName(const std::string& id, const std::string& instance) {
    return id + "." + instance;
}
// A node's liveness key, named by its id and holding the instance that runs: while it lasts and
// names that instance, the queue entries and rooms of "ID.INSTANCE" count.
inline std::string NodeKey(const std::string& id) {
    return KEY_PREFIX + "node:" + id;
}
// The name of a running node's Redis connections (CLIENT SETNAME): a node whose connections
// are gone from CLIENT LIST has stopped, though its liveness key may last a moment more.
inline std::string ConnectionName(const std::string& nodeName) {
    return "stackmate-node-" + nodeName;
}
// Lua: live(prefix, node) is true when the liveness key (prefix .. ID) names the node's
// instance. Put before the scripts that pass over the entries of nodes that stopped.
inline const std::string LIVE_NODE_LUA = R"(
local function live(prefix, node)
  local id, instance = string.match(node, '^(.+)%.(%x+)$')
  return id ~= nil and redis.call('GET', prefix .. id) == instance
end
)";
inline std::string QueueKey(int variant) {
    return KEY_PREFIX + "queue:" + std::to_string(variant);
}
// A private room's name and a room's id are kept only as keyed digests (HMAC under the
// deployment's key): Redis never holds a player's secret, and what it holds cannot be
// looked up in a dictionary without the key.
inline std::string PrivateKey(const KeyedHash& hash, int variant, const std::string& secret) {
    return KEY_PREFIX + "private:" + std::to_string(variant) + ":" + hash.Hex(secret);
}
inline std::string RoomKey(const KeyedHash& hash, const std::string& roomId) {
    return KEY_PREFIX + "room:" + hash.Hex(roomId);
}
// A private game handed over by a node that stopped.
inline std::string HandedKey(const KeyedHash& hash, const std::string& roomId) {
    return KEY_PREFIX + "handed:" + hash.Hex(roomId);
}
// Frames to the referee of a room, and to a node holding one of the room's connections.
inline std::string UpChannel(const std::string& node, const std::string& roomId) {
    return KEY_PREFIX + "up:" + node + ":" + roomId;
}
inline std::string DownChannel(const std::string& node, const std::string& roomId) {
    return KEY_PREFIX + "down:" + node + ":" + roomId;
}

// A node renews its liveness key every beat; a node silent for a whole lifetime is gone.
inline constexpr std::chrono::seconds HEARTBEAT{2};
inline constexpr int NODE_KEY_SECONDS = 6;
// Rooms, names and queues last this long unless renewed (a crashed node's go away).
inline constexpr int ROOM_KEY_SECONDS = 600;
inline constexpr std::chrono::seconds ROOM_REFRESH{120};

}  // namespace stackmate::server::redis
