// The rated quick-match queue of several nodes: a sorted set per variant in Redis, each entry
// "NODE\nCONNECTION\nACCOUNT" scored by the player's rating, searched and changed by one Lua
// script so that two nodes never take the same waiting player.
#include <hiredis/hiredis.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>

#include "server/redis/redis_directory.h"
#include "server/redis/redis_keys.h"

namespace stackmate::server::redis {

namespace {

// KEYS[1] the variant's rated queue; ARGV[1] the seeker's entry, ARGV[2] its rating, ARGV[3]
// the window, ARGV[4] the node key prefix, ARGV[5] the seeker's account, ARGV[6] the queue's
// lifetime. The seeker's own earlier entry goes; the closest entry of a live node and another
// account within the window is taken, or the seeker waits.
const std::string RATED_SCRIPT = LIVE_NODE_LUA + R"(
redis.call('ZREM', KEYS[1], ARGV[1])
local rating = tonumber(ARGV[2])
local window = tonumber(ARGV[3])
local entries = redis.call('ZRANGEBYSCORE', KEYS[1], rating - window, rating + window, 'WITHSCORES')
local best, bestDistance = nil, nil
for i = 1, #entries, 2 do
  local entry = entries[i]
  local node, account = string.match(entry, '^([^\n]*)\n[^\n]*\n([^\n]*)$')
  if not node or not live(ARGV[4], node) then
    redis.call('ZREM', KEYS[1], entry)
  elseif account ~= ARGV[5] then
    local distance = math.abs(tonumber(entries[i + 1]) - rating)
    if not best or distance < bestDistance then best, bestDistance = entry, distance end
  end
end
if best then
  redis.call('ZREM', KEYS[1], best)
  return best
end
redis.call('ZADD', KEYS[1], rating, ARGV[1])
redis.call('EXPIRE', KEYS[1], ARGV[6])
return false
)";

std::string RatedQueueKey(int variant) {
    return KEY_PREFIX + "rated:" + std::to_string(variant);
}

std::string RatedEntry(const Seeker& s) {
    return s.node + "\n" + std::to_string(s.connection) + "\n" + std::to_string(s.account);
}

std::optional<Seeker> ParseRatedEntry(const std::string& entry) {
    const size_t a = entry.find('\n');
    const size_t b = a == std::string::npos ? a : entry.find('\n', a + 1);
    if (b == std::string::npos) return std::nullopt;
    Seeker s;
    s.node = entry.substr(0, a);
    const char* end = entry.data() + entry.size();
    if (std::from_chars(entry.data() + a + 1, entry.data() + b, s.connection).ptr !=
            entry.data() + b ||
        std::from_chars(entry.data() + b + 1, end, s.account).ptr != end)
        return std::nullopt;
    return s;
}

std::string Number(double value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

void RedisDirectory::QueueRated(int variant, const Seeker& self, double window,
                                std::function<void(std::optional<Seeker>)> done) {
    redis_.Command({"EVAL", RATED_SCRIPT, "1", RatedQueueKey(variant), RatedEntry(self),
                    Number(self.rating), Number(window), NodeKey(""), std::to_string(self.account),
                    std::to_string(ROOM_KEY_SECONDS)},
                   [done = std::move(done)](const redisReply* r) {
                       if (r != nullptr && r->type == REDIS_REPLY_ERROR)
                           spdlog::error("Redis refused a rated match: {}",
                                         std::string(r->str, r->len));
                       done(r != nullptr && r->type == REDIS_REPLY_STRING
                                ? ParseRatedEntry(std::string(r->str, r->len))
                                : std::nullopt);
                   });
}

void RedisDirectory::UnqueueRated(int variant, const Seeker& self) {
    redis_.Command({"ZREM", RatedQueueKey(variant), RatedEntry(self)});
}

}  // namespace stackmate::server::redis
