/*
 * Carries commands and pattern subscriptions over one hiredis context and turns its C callbacks
 * into std::function calls. Each command or subscription travels as a heap object in hiredis's
 * data pointer and is deleted by its last callback, or at once when hiredis refuses it. Once
 * context_ is null, after a close or a loss, commands are answered before Command returns. The
 * destructor closes first, because pending callbacks still reach into the object.
 */
#include "server/redis/redis_connection.h"

#include <hiredis/async.h>
#include <hiredis/hiredis.h>
#include <spdlog/spdlog.h>

#include "server/redis/asio_hiredis_adapter.h"

namespace stackmate::server::redis {

namespace {

struct Call {
    RedisConnection* connection;
    RedisConnection::Reply done;
};

struct Subscription {
    RedisConnection::Message message;
    std::function<void()> ready;
};

// The view points into the reply, which hiredis frees after the callback: whoever keeps the text
// must copy it.
std::string_view Text(const redisReply* r) {
    return r != nullptr && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS)
               ? std::string_view(r->str, r->len)
               : std::string_view();
}

}  // namespace

std::unique_ptr<RedisConnection> RedisConnection::Open(boost::asio::io_context& loop,
                                                       const std::string& host, uint16_t port,
                                                       std::string& error) {
    redisAsyncContext* context = redisAsyncConnect(host.c_str(), port);
    if (context == nullptr || context->err != 0) {
        error = "cannot connect to Redis at " + host + ":" + std::to_string(port) + ": " +
                (context != nullptr ? context->errstr : "out of memory");
        if (context != nullptr) redisAsyncFree(context);
        return nullptr;
    }
    std::unique_ptr<RedisConnection> connection(new RedisConnection());
    connection->context_ = context;
    context->data = connection.get();
    if (!AttachToAsio(context, loop)) {
        error = "cannot watch the Redis connection";
        redisAsyncFree(context);
        return nullptr;
    }
    // Set after the attachment: hiredis notices a finished connect by the first write event, and
    // setting this callback asks for that event through the addWrite hook.
    redisAsyncSetConnectCallback(context, &RedisConnection::ConnectDone);
    redisAsyncSetDisconnectCallback(context, &RedisConnection::Disconnected);
    return connection;
}

RedisConnection::~RedisConnection() {
    Close();
}

void RedisConnection::Close() {
    if (context_ == nullptr) return;
    // Set before the free, which may call Disconnected: a close from this side is not reported as
    // a loss.
    closing_ = true;
    redisAsyncContext* context = context_;
    context_ = nullptr;
    // Pending callbacks are answered with nothing, which they take as a lost connection.
    redisAsyncFree(context);
}

void RedisConnection::ConnectDone(const redisAsyncContext* context, int status) {
    // hiredis does not call the disconnect callback for a connection that was never established,
    // so a failed connect is passed on from here.
    if (status != REDIS_OK) Disconnected(context, status);
}

void RedisConnection::Disconnected(const redisAsyncContext* context, int status) {
    auto* self = static_cast<RedisConnection*>(context->data);
    if (self != nullptr && !self->closing_) self->Ended(context, status);
}

void RedisConnection::Ended(const redisAsyncContext* context, int status) {
    // Cleared before lost_ runs, so a command sent from there is answered with nullptr instead of
    // using a context hiredis is about to free.
    context_ = nullptr;
    error_ = status != REDIS_OK && context->errstr[0] != '\0' ? context->errstr : "closed by Redis";
    spdlog::error("the Redis connection ended: {}", error_);
    if (lost_) lost_();
}

void RedisConnection::Answered(redisAsyncContext*, void* reply, void* data) {
    auto* call = static_cast<Call*>(data);
    // Counted down first, so `done` sees Pending() without its own command.
    --call->connection->pending_;
    if (call->done) call->done(static_cast<const redisReply*>(reply));
    delete call;
}

void RedisConnection::Command(const std::vector<std::string>& arguments, Reply done) {
    if (context_ == nullptr) {
        if (done) done(nullptr);
        return;
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    argv.reserve(arguments.size());
    lengths.reserve(arguments.size());
    for (const std::string& a : arguments) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* call = new Call{this, std::move(done)};
    ++pending_;
    // hiredis copies the arguments into its output buffer, so the pointers need to last only for
    // this call. A refused command, as during a disconnect, never reaches Answered: it is answered
    // and deleted here.
    if (redisAsyncCommandArgv(context_, &RedisConnection::Answered, call,
                              static_cast<int>(argv.size()), argv.data(),
                              lengths.data()) != REDIS_OK) {
        --pending_;
        if (call->done) call->done(nullptr);
        delete call;
    }
}

void RedisConnection::Subscribe(const std::string& pattern, Message message,
                                std::function<void()> ready) {
    // Without a connection neither callback is ever called.
    if (context_ == nullptr) return;
    auto* subscription = new Subscription{std::move(message), std::move(ready)};
    const char* argv[] = {"PSUBSCRIBE", pattern.data()};
    const size_t lengths[] = {10, pattern.size()};
    if (redisAsyncCommandArgv(context_, &RedisConnection::Published, subscription, 2, argv,
                              lengths) != REDIS_OK)
        delete subscription;
}

// Called for the confirmation, for every message, and with nothing when the connection goes.
void RedisConnection::Published(redisAsyncContext*, void* reply, void* data) {
    auto* subscription = static_cast<Subscription*>(data);
    const auto* r = static_cast<const redisReply*>(reply);
    if (r == nullptr) {
        delete subscription;
        return;
    }
    // A confirmation has three elements (kind, pattern, count), a message four (kind, pattern,
    // channel, text).
    if (r->type != REDIS_REPLY_ARRAY || r->elements < 3) return;
    const std::string_view kind = Text(r->element[0]);
    if (kind == "psubscribe") {
        // Said once: what it refers to may be gone later.
        if (auto ready = std::move(subscription->ready)) ready();
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        subscription->ready = nullptr;
    } else if (kind == "pmessage" && r->elements == 4) {
        subscription->message(Text(r->element[2]), Text(r->element[3]));
    }
}

}  // namespace stackmate::server::redis
