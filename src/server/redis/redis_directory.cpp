#include "server/redis/redis_directory.h"

#include <hiredis/hiredis.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>

#include "online/protocol.h"
#include "server/redis/redis_keys.h"

namespace stackmate::server::redis {

namespace {

// KEYS[1] the queue; ARGV[1] the entry "NODE\nCONNECTION\n", ARGV[2] the node key prefix,
// ARGV[3] the queue's lifetime. The first entry of a live node is taken; or the entry is
// queued.
const std::string QUEUE_SCRIPT = LIVE_NODE_LUA + R"(
while true do
  local entry = redis.call('LPOP', KEYS[1])
  if not entry then break end
  if live(ARGV[2], string.match(entry, '^[^\n]*')) then return entry end
end
redis.call('RPUSH', KEYS[1], ARGV[1])
redis.call('EXPIRE', KEYS[1], ARGV[3])
return false
)";

// KEYS[1] the room name's key; ARGV[1] this node, ARGV[2] the new room's digest, ARGV[3] the
// node key prefix, ARGV[4] the lifetime. A live node's waiting room is joined (once), a
// running one is full; otherwise the name becomes the new room's.
const std::string CLAIM_SCRIPT = LIVE_NODE_LUA + R"(
local room = redis.call('HMGET', KEYS[1], 'node', 'room', 'started')
if room[1] and live(ARGV[3], room[1]) then
  if room[3] == '1' then return {'full'} end
  redis.call('HSET', KEYS[1], 'started', '1')
  return {'joined', room[1], room[2]}
end
redis.call('DEL', KEYS[1])
redis.call('HSET', KEYS[1], 'node', ARGV[1], 'room', ARGV[2], 'started', '0')
redis.call('EXPIRE', KEYS[1], ARGV[4])
return {'opened'}
)";

// KEYS[1] the room name's key; ARGV[1] the digest of the room that may still hold it.
const std::string FORGET_SCRIPT = R"(
if redis.call('HGET', KEYS[1], 'room') == ARGV[1] then redis.call('DEL', KEYS[1]) end
return 0
)";

// KEYS[1] the room name's key; ARGV[1] the digest of the room whose seat is free again.
const std::string RELEASE_SCRIPT = R"(
if redis.call('HGET', KEYS[1], 'room') == ARGV[1] then redis.call('HSET', KEYS[1], 'started', '0') end
return 0
)";

// KEYS the room name's key in each variant; ARGV[1] the node key prefix. The first running
// game of a live node.
const std::string WATCH_SCRIPT = LIVE_NODE_LUA + R"(
for _, key in ipairs(KEYS) do
  local room = redis.call('HMGET', key, 'node', 'room', 'started')
  if room[1] and room[3] == '1' and live(ARGV[1], room[1]) then
    return {room[1], room[2]}
  end
end
return false
)";

// KEYS[1] the room's key, KEYS[2] its handed-over game's; ARGV[1] the node key prefix,
// ARGV[2] this node, ARGV[3] the lifetime, ARGV[4] the room name key's prefix, ARGV[5] the
// digest of the secret the player gave, ARGV[6] the room's digest. A handed-over game of that
// secret becomes this node's (once: the record goes), with its name; else the room's live node.
const std::string FIND_SCRIPT = LIVE_NODE_LUA + R"(
local handed = redis.call('HGETALL', KEYS[2])
local secret = nil
for i = 1, #handed, 2 do if handed[i] == 'secret' then secret = handed[i + 1] end end
if #handed > 0 and secret == ARGV[5] then
  redis.call('DEL', KEYS[2])
  redis.call('SET', KEYS[1], ARGV[2], 'EX', ARGV[3])
  local game = {}
  for i = 1, #handed, 2 do game[handed[i]] = handed[i + 1] end
  local name = ARGV[4] .. game['variant'] .. ':' .. game['secret']
  redis.call('HSET', name, 'node', ARGV[2], 'room', ARGV[6], 'started', '1')
  redis.call('EXPIRE', name, ARGV[3])
  return {'handed', game['variant'], game['name0'], game['name1'], game['moves'],
          game['movers'], game['credential0'] or '', game['credential1'] or '', game['kept'] or ''}
end
local node = redis.call('GET', KEYS[1])
if node and live(ARGV[1], node) then return {'home', node} end
return false
)";

std::string Text(const redisReply* r) {
    return r != nullptr && r->type == REDIS_REPLY_STRING ? std::string(r->str, r->len)
                                                         : std::string();
}

// The strings of an array reply (empty for anything else).
std::vector<std::string> Texts(const redisReply* r) {
    std::vector<std::string> out;
    if (r == nullptr || r->type != REDIS_REPLY_ARRAY) return out;
    for (size_t i = 0; i < r->elements; ++i)
        out.push_back(Text(r->element[i]));
    return out;
}

void LogError(const redisReply* r, const char* what) {
    if (r == nullptr)
        spdlog::error("Redis gave no answer to {}", what);
    else if (r->type == REDIS_REPLY_ERROR)
        spdlog::error("Redis refused {}: {}", what, std::string(r->str, r->len));
}

std::optional<Seeker> ParseEntry(const std::string& entry) {
    const size_t a = entry.find('\n');
    const size_t b = a == std::string::npos ? a : entry.find('\n', a + 1);
    if (b == std::string::npos) return std::nullopt;
    Seeker s;
    s.node = entry.substr(0, a);
    const char* first = entry.data() + a + 1;
    const char* last = entry.data() + b;
    if (std::from_chars(first, last, s.connection).ptr != last) return std::nullopt;
    s.name = entry.substr(b + 1);
    return s;
}

// {"handed", variant, name0, name1, moves, movers, credential0, credential1, kept}, of the
// room `id` named `secret`
std::optional<HandedRoom> ParseHanded(const std::vector<std::string>& a, const std::string& id,
                                      const std::string& secret) {
    if (a.size() != 9 || a[0] != "handed") return std::nullopt;
    HandedRoom room;
    room.id = id;
    const auto variant = online::ParseInt(a[1]);
    if (!variant || *variant < 0 || *variant >= online::VARIANTS) return std::nullopt;
    room.variant = *variant;
    room.secret = secret;
    room.names = {a[2], a[3]};
    for (size_t start = 0; start < a[4].size();) {
        const size_t end = std::min(a[4].find('\n', start), a[4].size());
        room.moves.push_back(a[4].substr(start, end - start));
        start = end + 1;
    }
    for (char c : a[5]) {
        if (c != '0' && c != '1') return std::nullopt;
        room.movers.push_back(c - '0');
    }
    if (room.moves.size() != room.movers.size()) return std::nullopt;
    room.credentialDigests = {a[6], a[7]};
    for (int seat = 0; seat < 2; ++seat)
        room.credentialKept[seat] = a[8].find(static_cast<char>('0' + seat)) != std::string::npos;
    return room;
}

// What pairing needs and nothing more: the player's name stays on its own node.
std::string Entry(const Seeker& s) {
    return s.node + "\n" + std::to_string(s.connection) + "\n";
}

}  // namespace

RedisDirectory::RedisDirectory(boost::asio::io_context& loop, RedisConnection& redis,
                               std::string node, KeyedHash hash)
    : redis_(redis), node_(std::move(node)), hash_(std::move(hash)), refresh_(loop) {
    RefreshRooms();
}

std::string RedisDirectory::RoomOf(const std::string& token) const {
    for (const auto* rooms : {&rooms_, &claims_})
        if (auto it = rooms->find(token); it != rooms->end()) return it->second;
    return token;
}

RoomHome RedisDirectory::Home(const std::string& node, const std::string& digest) const {
    // Another node finds its own room by the digest; this node by the room's id.
    return {node, node == node_ ? RoomOf(digest) : digest};
}

void RedisDirectory::Queue(int variant, const Seeker& self,
                           std::function<void(std::optional<Seeker>)> done) {
    redis_.Command({"EVAL", QUEUE_SCRIPT, "1", QueueKey(variant), Entry(self), NodeKey(""),
                    std::to_string(ROOM_KEY_SECONDS)},
                   [done = std::move(done)](const redisReply* r) {
                       LogError(r, "a quick match");
                       done(r != nullptr && r->type == REDIS_REPLY_STRING ? ParseEntry(Text(r))
                                                                          : std::nullopt);
                   });
}

void RedisDirectory::Unqueue(int variant, const Seeker& self) {
    // The name is not known here; the entry is matched by its node and connection.
    redis_.Command(
        {"LRANGE", QueueKey(variant), "0", "-1"}, [this, variant, self](const redisReply* r) {
            for (const std::string& entry : Texts(r)) {
                const auto seeker = ParseEntry(entry);
                if (seeker && seeker->node == self.node && seeker->connection == self.connection)
                    redis_.Command({"LREM", QueueKey(variant), "0", entry});
            }
        });
}

void RedisDirectory::ClaimPrivate(int variant, const std::string& secret,
                                  const std::string& newRoom,
                                  std::function<void(PrivateClaim)> done) {
    // A player of another node may join before the answer comes: the room is found by its
    // digest from now on.
    const std::string digest = hash_.Hex(newRoom);
    claims_[digest] = newRoom;
    const std::string key = PrivateKey(hash_, variant, secret);
    redis_.Command({"EVAL", CLAIM_SCRIPT, "1", key, node_, digest, NodeKey(""),
                    std::to_string(ROOM_KEY_SECONDS)},
                   [this, key, digest, done = std::move(done)](const redisReply* r) {
                       LogError(r, "a private room");
                       const auto answer = Texts(r);
                       PrivateClaim claim{PrivateClaim::FULL, {}};
                       if (answer.size() == 3 && answer[0] == "joined") {
                           claim = {PrivateClaim::JOINED, Home(answer[1], answer[2])};
                       } else if (!answer.empty() && answer[0] == "opened") {
                           names_.insert(key);
                           claim = {PrivateClaim::OPENED, {node_, {}}};
                       }
                       // Full, or no answer: either way there is no seat.
                       done(claim);
                       claims_.erase(digest);
                   });
}

void RedisDirectory::ForgetPrivate(int variant, const std::string& secret,
                                   const std::string& room) {
    names_.erase(PrivateKey(hash_, variant, secret));
    redis_.Command(
        {"EVAL", FORGET_SCRIPT, "1", PrivateKey(hash_, variant, secret), hash_.Hex(room)});
}

void RedisDirectory::ReleaseSeat(int variant, const std::string& secret, const std::string& room) {
    redis_.Command(
        {"EVAL", RELEASE_SCRIPT, "1", PrivateKey(hash_, variant, secret), hash_.Hex(room)});
}

void RedisDirectory::FindWatchable(const std::string& secret,
                                   std::function<void(std::optional<RoomHome>)> done) {
    std::vector<std::string> command = {"EVAL", WATCH_SCRIPT, std::to_string(online::VARIANTS)};
    for (int variant = 0; variant < online::VARIANTS; ++variant)
        command.push_back(PrivateKey(hash_, variant, secret));
    command.push_back(NodeKey(""));
    redis_.Command(command, [this, done = std::move(done)](const redisReply* r) {
        LogError(r, "a room to watch");
        const auto answer = Texts(r);
        if (answer.size() == 2) return done(Home(answer[0], answer[1]));
        done(std::nullopt);
    });
}

void RedisDirectory::FindRoom(const std::string& roomId, const std::string& secret,
                              FoundRoom done) {
    const std::string digest = hash_.Hex(roomId);
    redis_.Command({"EVAL", FIND_SCRIPT, "2", RoomKey(hash_, roomId), HandedKey(hash_, roomId),
                    NodeKey(""), node_, std::to_string(ROOM_KEY_SECONDS),
                    KEY_PREFIX + "private:", hash_.Hex(secret), digest},
                   [this, roomId, digest, secret, done = std::move(done)](const redisReply* r) {
                       LogError(r, "a room's node");
                       const auto answer = Texts(r);
                       if (answer.size() == 2 && answer[0] == "home")
                           return done(RoomHome{answer[1], roomId}, std::nullopt);
                       std::optional<HandedRoom> handed = ParseHanded(answer, roomId, secret);
                       if (handed) {
                           rooms_[digest] = roomId;
                           names_.insert(PrivateKey(hash_, handed->variant, handed->secret));
                       }
                       done(std::nullopt, std::move(handed));
                   });
}

bool RedisDirectory::HandOver(const HandedRoom& room) {
    std::string moves, movers, kept;
    for (int seat = 0; seat < 2; ++seat)
        if (room.credentialKept[seat]) kept += static_cast<char>('0' + seat);
    for (size_t i = 0; i < room.moves.size(); ++i) {
        moves += (i == 0 ? "" : "\n") + room.moves[i];
        movers += static_cast<char>('0' + room.movers[i]);
    }
    // The room's id is the key's digest: whoever comes back with it knows it already.
    const std::string key = HandedKey(hash_, room.id);
    redis_.Command({"HSET",        key,
                    "variant",     std::to_string(room.variant),
                    "secret",      hash_.Hex(room.secret),
                    "name0",       room.names[0],
                    "name1",       room.names[1],
                    "moves",       moves,
                    "movers",      movers,
                    "credential0", room.credentialDigests[0],
                    "credential1", room.credentialDigests[1],
                    "kept",        kept});
    redis_.Command({"EXPIRE", key, std::to_string(ROOM_KEY_SECONDS)});
    return true;
}

void RedisDirectory::RoomOpened(const std::string& roomId) {
    rooms_[hash_.Hex(roomId)] = roomId;
    redis_.Command({"SET", RoomKey(hash_, roomId), node_, "EX", std::to_string(ROOM_KEY_SECONDS)});
}

void RedisDirectory::RoomClosed(const std::string& roomId) {
    rooms_.erase(hash_.Hex(roomId));
    redis_.Command({"DEL", RoomKey(hash_, roomId)});
}

void RedisDirectory::RefreshRooms() {
    for (const auto& [digest, room] : rooms_)
        redis_.Command({"EXPIRE", RoomKey(hash_, room), std::to_string(ROOM_KEY_SECONDS)});
    for (const std::string& name : names_)
        redis_.Command({"EXPIRE", name, std::to_string(ROOM_KEY_SECONDS)});
    refresh_.expires_after(ROOM_REFRESH);
    refresh_.async_wait([this](const boost::system::error_code& error) {
        if (!error) RefreshRooms();
    });
}

}  // namespace stackmate::server::redis
