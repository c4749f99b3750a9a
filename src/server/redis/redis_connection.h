#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/io_context.hpp>

struct redisAsyncContext;
struct redisReply;

namespace stackmate::server::redis {

// One asynchronous connection to Redis on an Asio event loop. Commands go as argument lists
// (every value an argument of its own, never spliced into command text); each answer, or
// nullptr when the connection went before it came, reaches its callback on the loop.
class RedisConnection {
  public:
    using Reply = std::function<void(const redisReply*)>;

    // Connects (the handshake finishes on the loop); nullptr with the reason in `error`.
    static std::unique_ptr<RedisConnection> Open(boost::asio::io_context& loop,
                                                 const std::string& host, uint16_t port,
                                                 std::string& error);
    ~RedisConnection();
    // Frees the connection; commands still waiting are answered with nothing, and commands
    // sent from then on too.
    void Close();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    void Command(const std::vector<std::string>& arguments, Reply done = {});
    // Subscribes this connection (then good for nothing else) to the channels matching
    // `pattern`: `ready` once Redis confirmed it, `message` with each channel and message.
    using Message = std::function<void(std::string_view channel, std::string_view message)>;
    void Subscribe(const std::string& pattern, Message message, std::function<void()> ready);
    // Commands sent and not yet answered.
    size_t Pending() const { return pending_; }
    bool Connected() const { return context_ != nullptr; }
    // Why the connection failed or was lost ("" while it is fine).
    const std::string& Error() const { return error_; }
    // Called once when the connection is lost (not when this object closes it).
    void OnLost(std::function<void()> lost) { lost_ = std::move(lost); }

  private:
    RedisConnection() = default;
    static void Answered(redisAsyncContext* context, void* reply, void* data);
    static void Published(redisAsyncContext* context, void* reply, void* data);
    static void Disconnected(const redisAsyncContext* context, int status);
    static void ConnectDone(const redisAsyncContext* context, int status);
    // hiredis frees the context after a failed connect or a loss: it is forgotten here.
    void Ended(const redisAsyncContext* context, int status);

    redisAsyncContext* context_ = nullptr;
    size_t pending_ = 0;
    std::function<void()> lost_;
    bool closing_ = false;
    std::string error_;
};

}  // namespace stackmate::server::redis
