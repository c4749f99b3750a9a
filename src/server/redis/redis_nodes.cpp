#include "server/redis/redis_nodes.h"

#include <hiredis/hiredis.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>

#include "server/redis/redis_keys.h"

namespace stackmate::server::redis {

namespace {

// Shorter than NODE_KEY_SECONDS (5 against 6), so a claimed key normally still exists when the
// first heartbeat renews it.
constexpr std::chrono::seconds JOIN_TIMEOUT{5};

// KEYS[1] a node's liveness key; ARGV[1] the instance that may hold it, ARGV[2] the instance
// it goes to, ARGV[3] its lifetime. Unless another instance holds it, it is set (1); else the
// instance that holds it.
const std::string TAKE_ID_SCRIPT = R"(
local held = redis.call('GET', KEYS[1])
if held and held ~= ARGV[1] then return held end
redis.call('SET', KEYS[1], ARGV[2], 'EX', ARGV[3])
return 1
)";

// KEYS[1] a node's liveness key; ARGV[1] this instance. Deleted only if it is still this one's.
const std::string RELEASE_ID_SCRIPT = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1]) end
return 0
)";

// A number of its own for each start of a node.
std::string NewInstance() {
    std::random_device device;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", static_cast<unsigned>(device()),
                  static_cast<unsigned>(device()));
    return text;
}

// True when CLIENT LIST's answer shows a connection named `name`.
bool HasConnection(const redisReply* r, const std::string& name) {
    if (r == nullptr || r->type != REDIS_REPLY_STRING) return false;
    const std::string_view list(r->str, r->len);
    const std::string field = " name=" + name + " ";
    return list.find(field) != std::string_view::npos;
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

}  // namespace

std::optional<RedisAddress> ParseRedisUrl(const std::string& url, std::string& error) {
    const std::string scheme = "redis://";
    // Set up front for the refusals below and cleared on success.
    error = "'" + url + "' is not a redis://HOST:PORT URL";
    if (url.rfind(scheme, 0) != 0) return std::nullopt;
    const std::string rest = url.substr(scheme.size());
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    RedisAddress address;
    address.host = rest.substr(0, colon);
    for (char c : address.host)
        if (!IsHostCharacter(c)) return std::nullopt;
    const std::string port = rest.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole remainder must be a number from 1 to 65535: "6379/0" stops at the slash and is
    // refused, and so are 0 and 65536.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 ||
        value > 65535)
        return std::nullopt;
    address.port = static_cast<uint16_t>(value);
    error.clear();
    return address;
}

RedisNodes::RedisNodes(boost::asio::io_context& loop, std::string id)
    : id_(std::move(id)),
      instance_(NewInstance()),
      node_(NodeName(id_, instance_)),
      heartbeat_(loop) {}

RedisNodes::~RedisNodes() {
    // The answers still waiting reach the lobby, which may ask the directory and the bus
    // again: both stay whole until the connections are closed.
    if (commands_) commands_->Close();
    // Null when Join gave up before opening it.
    if (subscriber_) subscriber_->Close();
}

void RedisNodes::ClaimId(Claim& claim, std::string& why) {
    const auto failed = [&claim, &why](const redisReply* r) {
        claim = Claim::FAILED;
        if (r != nullptr && r->type == REDIS_REPLY_ERROR) why = std::string(r->str, r->len);
    };
    const std::string lifetime = std::to_string(NODE_KEY_SECONDS);
    commands_->Command(
        {"EVAL", TAKE_ID_SCRIPT, "1", NodeKey(id_), "", instance_, lifetime},
        [this, &claim, failed, lifetime](const redisReply* r) {
            if (r != nullptr && r->type == REDIS_REPLY_INTEGER) {
                claim = Claim::CLAIMED;
                return;
            }
            if (r == nullptr || r->type != REDIS_REPLY_STRING) return failed(r);
            // Another instance holds the id: a running node keeps its connections open, one
            // that crashed has none left, and its id is taken back at once.
            const std::string held(r->str, r->len);
            commands_->Command({"CLIENT", "LIST"}, [this, &claim, failed, lifetime,
                                                    held](const redisReply* list) {
                if (list == nullptr) return failed(list);
                // Without CLIENT LIST (a Redis that refuses it) the id waits for its key.
                if (list->type != REDIS_REPLY_STRING ||
                    HasConnection(list, ConnectionName(NodeName(id_, held)))) {
                    claim = Claim::TAKEN;
                    return;
                }
                commands_->Command(
                    {"EVAL", TAKE_ID_SCRIPT, "1", NodeKey(id_), held, instance_, lifetime},
                    [this, &claim, failed, held](const redisReply* taken) {
                        if (taken == nullptr || taken->type == REDIS_REPLY_ERROR)
                            return failed(taken);
                        claim = taken->type == REDIS_REPLY_INTEGER ? Claim::CLAIMED : Claim::TAKEN;
                        if (claim == Claim::CLAIMED)
                            spdlog::warn("node {}: taken back from {}, which stopped", node_,
                                         NodeName(id_, held));
                    });
            });
        });
}

std::unique_ptr<RedisNodes> RedisNodes::Join(boost::asio::io_context& loop,
                                             const RedisAddress& address, const std::string& id,
                                             const KeyedHash& hash, std::string& error) {
    // What the answers fill in: declared first, so that a connection closed on the way out
    // (answering what waits with nothing) still finds them.
    Claim claim = Claim::WAITING;
    std::string why;
    bool subscribed = false;
    std::unique_ptr<RedisNodes> nodes(new RedisNodes(loop, id));
    nodes->commands_ = RedisConnection::Open(loop, address.host, address.port, error);
    if (nodes->commands_)
        nodes->subscriber_ = RedisConnection::Open(loop, address.host, address.port, error);
    if (!nodes->subscriber_) return nullptr;
    // Both connections carry the instance's name while it runs.
    for (RedisConnection* connection : {nodes->commands_.get(), nodes->subscriber_.get()})
        connection->Command({"CLIENT", "SETNAME", ConnectionName(nodes->node_)});
    nodes->ClaimId(claim, why);
    RedisNodes* self = nodes.get();
    for (const char* direction : {"up:", "down:"})
        nodes->subscriber_->Subscribe(
            KEY_PREFIX + direction + nodes->node_ + ":*",
            [self](std::string_view channel, std::string_view message) {
                self->OnChannel(channel, message);
            },
            [&subscribed, direction] {
                if (std::string_view(direction) == "down:") subscribed = true;
            });
    const auto deadline = std::chrono::steady_clock::now() + JOIN_TIMEOUT;
    while ((claim == Claim::WAITING || !subscribed) &&
           std::chrono::steady_clock::now() < deadline && nodes->commands_->Connected() &&
           nodes->subscriber_->Connected())
        loop.run_one_for(std::chrono::milliseconds(100));
    loop.restart();
    const std::string where = address.host + ":" + std::to_string(address.port);
    if (claim == Claim::TAKEN) {
        error = "node id '" + id + "' is in use by a running node";
        return nullptr;
    }
    if (claim != Claim::CLAIMED || !subscribed) {
        if (why.empty()) why = nodes->commands_->Error();
        if (why.empty()) why = nodes->subscriber_->Error();
        if (why.empty()) why = "no answer";
        error = "cannot use Redis at " + where + ": " + why;
        return nullptr;
    }
    nodes->directory_ =
        std::make_unique<RedisDirectory>(loop, *nodes->commands_, nodes->node_, hash);
    nodes->Heartbeat();
    spdlog::info("node {} joined through Redis at {}", nodes->node_, where);
    return nodes;
}

void RedisNodes::OnLost(std::function<void()> lost) {
    lost_ = lost;
    commands_->OnLost(lost);
    subscriber_->OnLost(std::move(lost));
}

std::string RedisNodes::Trouble() const {
    // Two beats without an answer: Redis hangs, or the way to it does.
    const auto silent = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - lastAnswer_);
    if (silent < 2 * HEARTBEAT + std::chrono::seconds(1)) return {};
    return "Redis has not answered for " + std::to_string(silent.count()) + " s";
}

void RedisNodes::Heartbeat() {
    if (left_) return;
    commands_->Command({"EVAL", TAKE_ID_SCRIPT, "1", NodeKey(id_), instance_, instance_,
                        std::to_string(NODE_KEY_SECONDS)},
                       [this](const redisReply* r) {
                           if (r == nullptr) return;
                           lastAnswer_ = std::chrono::steady_clock::now();
                           if (r->type != REDIS_REPLY_STRING || left_) return;
                           // This node hung past its key's lifetime and a new start of its id runs:
                           // two nodes of one id would each get half of the other's frames.
                           spdlog::error(
                               "node id '{}' was taken by {} while {} did not answer: stopping",
                               id_, NodeName(id_, std::string(r->str, r->len)), node_);
                           left_ = true;
                           heartbeat_.cancel();
                           if (lost_) lost_();
                       });
    heartbeat_.expires_after(HEARTBEAT);
    heartbeat_.async_wait([this](const boost::system::error_code& error) {
        if (!error) Heartbeat();
    });
}

void RedisNodes::Leave() {
    if (left_) return;
    left_ = true;
    heartbeat_.cancel();
    commands_->Command({"EVAL", RELEASE_ID_SCRIPT, "1", NodeKey(id_), instance_});
}

void RedisNodes::Up(const RoomHome& home, const NodeFrame& frame) {
    // PUBLISH reaches only current subscribers and its answer is ignored: a frame for a node that
    // has gone is lost without notice.
    commands_->Command({"PUBLISH", UpChannel(home.node, home.roomId), EncodeNodeFrame(frame)});
}

void RedisNodes::Down(const std::string& node, const std::string& roomId, const NodeFrame& frame) {
    commands_->Command({"PUBLISH", DownChannel(node, roomId), EncodeNodeFrame(frame)});
}

void RedisNodes::IsAlive(const std::string& node, std::function<void(bool)> done) {
    // "ID.INSTANCE" runs while the liveness key of ID names INSTANCE.
    const size_t dot = node.rfind('.');
    const std::string id = node.substr(0, dot);
    const std::string instance = dot == std::string::npos ? "" : node.substr(dot + 1);
    commands_->Command(
        {"GET", NodeKey(id)}, [instance, done = std::move(done)](const redisReply* r) {
            // No answer says nothing of the node: it is taken as alive.
            if (r == nullptr || r->type == REDIS_REPLY_ERROR) return done(true);
            done(r->type == REDIS_REPLY_STRING && std::string_view(r->str, r->len) == instance);
        });
}

void RedisNodes::OnChannel(std::string_view channel, std::string_view message) {
    // "stackmate:up:NODE:ROOM" or "stackmate:down:NODE:ROOM"
    const std::string up = KEY_PREFIX + "up:" + node_ + ":";
    const std::string down = KEY_PREFIX + "down:" + node_ + ":";
    const bool isUp = channel.rfind(up, 0) == 0;
    if (!isUp && channel.rfind(down, 0) != 0) return;
    // Other nodes reach this node's private rooms by their digests.
    const std::string token(channel.substr(isUp ? up.size() : down.size()));
    const std::string roomId = isUp && directory_ ? directory_->RoomOf(token) : token;
    const auto frame = DecodeNodeFrame(message);
    if (!frame) {
        // The channel names a room: it is not logged whole.
        spdlog::warn("a malformed frame on a {} channel", isUp ? "referee" : "player");
        return;
    }
    if (handler_) handler_(isUp, roomId, *frame);
}

}  // namespace stackmate::server::redis
