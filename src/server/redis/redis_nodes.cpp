#include "server/redis/redis_nodes.h"

#include <hiredis/hiredis.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <chrono>

#include "server/redis/redis_keys.h"

namespace stackmate::server::redis {

namespace {

constexpr std::chrono::seconds JOIN_TIMEOUT{5};

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

}  // namespace

std::optional<RedisAddress> ParseRedisUrl(const std::string& url, std::string& error) {
    const std::string scheme = "redis://";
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
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 ||
        value > 65535)
        return std::nullopt;
    address.port = static_cast<uint16_t>(value);
    error.clear();
    return address;
}

RedisNodes::RedisNodes(boost::asio::io_context& loop, std::string node)
    : node_(std::move(node)), heartbeat_(loop) {}

RedisNodes::~RedisNodes() {
    // The answers still waiting reach the lobby, which may ask the directory and the bus
    // again: both stay whole until the connections are closed.
    if (commands_) commands_->Close();
    if (subscriber_) subscriber_->Close();
}

std::unique_ptr<RedisNodes> RedisNodes::Join(boost::asio::io_context& loop,
                                             const RedisAddress& address, const std::string& node,
                                             const KeyedHash& hash, std::string& error) {
    // What the answers fill in: declared first, so that a connection closed on the way out
    // (answering what waits with nothing) still finds them.
    enum { WAITING, CLAIMED, TAKEN, FAILED } claim = WAITING;
    std::string why;
    bool subscribed = false;
    std::unique_ptr<RedisNodes> nodes(new RedisNodes(loop, node));
    nodes->commands_ = RedisConnection::Open(loop, address.host, address.port, error);
    if (nodes->commands_)
        nodes->subscriber_ = RedisConnection::Open(loop, address.host, address.port, error);
    if (!nodes->subscriber_) return nullptr;
    // The node id is claimed only when no running node holds it.
    nodes->commands_->Command(
        {"SET", NodeKey(node), "1", "NX", "EX", std::to_string(NODE_KEY_SECONDS)},
        [&](const redisReply* r) {
            if (r == nullptr) {
                claim = FAILED;
            } else if (r->type == REDIS_REPLY_STATUS) {
                claim = CLAIMED;
            } else if (r->type == REDIS_REPLY_NIL) {
                claim = TAKEN;
            } else {
                claim = FAILED;
                if (r->type == REDIS_REPLY_ERROR) why = std::string(r->str, r->len);
            }
        });
    RedisNodes* self = nodes.get();
    for (const char* direction : {"up:", "down:"})
        nodes->subscriber_->Subscribe(
            KEY_PREFIX + direction + node + ":*",
            [self](std::string_view channel, std::string_view message) {
                self->OnChannel(channel, message);
            },
            [&subscribed, direction] {
                if (std::string_view(direction) == "down:") subscribed = true;
            });
    const auto deadline = std::chrono::steady_clock::now() + JOIN_TIMEOUT;
    while ((claim == WAITING || !subscribed) && std::chrono::steady_clock::now() < deadline &&
           nodes->commands_->Connected() && nodes->subscriber_->Connected())
        loop.run_one_for(std::chrono::milliseconds(100));
    loop.restart();
    const std::string where = address.host + ":" + std::to_string(address.port);
    if (claim == TAKEN) {
        error = "node id '" + node + "' is in use by a running node";
        return nullptr;
    }
    if (claim != CLAIMED || !subscribed) {
        if (why.empty()) why = nodes->commands_->Error();
        if (why.empty()) why = nodes->subscriber_->Error();
        if (why.empty()) why = "no answer";
        error = "cannot use Redis at " + where + ": " + why;
        return nullptr;
    }
    nodes->directory_ = std::make_unique<RedisDirectory>(loop, *nodes->commands_, node, hash);
    nodes->Heartbeat();
    spdlog::info("node {} joined through Redis at {}", node, where);
    return nodes;
}

void RedisNodes::OnLost(std::function<void()> lost) {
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
    commands_->Command({"SET", NodeKey(node_), "1", "EX", std::to_string(NODE_KEY_SECONDS)},
                       [this](const redisReply* r) {
                           if (r != nullptr) lastAnswer_ = std::chrono::steady_clock::now();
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
    commands_->Command({"DEL", NodeKey(node_)});
}

void RedisNodes::Up(const RoomHome& home, const NodeFrame& frame) {
    commands_->Command({"PUBLISH", UpChannel(home.node, home.roomId), EncodeNodeFrame(frame)});
}

void RedisNodes::Down(const std::string& node, const std::string& roomId, const NodeFrame& frame) {
    commands_->Command({"PUBLISH", DownChannel(node, roomId), EncodeNodeFrame(frame)});
}

void RedisNodes::IsAlive(const std::string& node, std::function<void(bool)> done) {
    commands_->Command({"EXISTS", NodeKey(node)}, [done = std::move(done)](const redisReply* r) {
        // No answer says nothing of the node: it is taken as alive.
        done(r == nullptr || r->type != REDIS_REPLY_INTEGER || r->integer == 1);
    });
}

void RedisNodes::OnChannel(std::string_view channel, std::string_view message) {
    // "stackmate:up:NODE:ROOM" or "stackmate:down:NODE:ROOM"
    const std::string up = KEY_PREFIX + "up:" + node_ + ":";
    const std::string down = KEY_PREFIX + "down:" + node_ + ":";
    const bool isUp = channel.rfind(up, 0) == 0;
    if (!isUp && channel.rfind(down, 0) != 0) return;
    const std::string roomId(channel.substr(isUp ? up.size() : down.size()));
    const auto frame = DecodeNodeFrame(message);
    if (!frame) {
        // The channel names a room: it is not logged whole.
        spdlog::warn("a malformed frame on a {} channel", isUp ? "referee" : "player");
        return;
    }
    if (handler_) handler_(isUp, roomId, *frame);
}

}  // namespace stackmate::server::redis
