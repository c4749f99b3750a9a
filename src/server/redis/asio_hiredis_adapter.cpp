/*
 * Turns hiredis's standing read and write wishes into Asio's one-shot waits. AttachToAsio installs
 * the hooks; a finished wait hands the ready socket to hiredis and is armed again while the wish
 * lasts. The Watch is shared by the Holder and the pending waits, so late waits can still read its
 * null context and stop. Nothing here is locked: hooks and wait handlers must not run at the same
 * time.
 */
#include "server/redis/asio_hiredis_adapter.h"

#include <hiredis/async.h>

#include <memory>

#include <boost/asio/posix/stream_descriptor.hpp>

namespace stackmate::server::redis {

namespace {

// Shared with the pending waits, which may finish after hiredis freed the context: they
// then find `context` empty and do nothing.
struct Watch {
    Watch(redisAsyncContext* c, boost::asio::io_context& loop) : context(c), socket(loop) {}
    redisAsyncContext* context;
    boost::asio::posix::stream_descriptor socket;
    // The wishes can differ from `reading` and `writing`, which mark a pending wait: dropping a
    // wish does not cancel its wait.
    bool wantRead = false, wantWrite = false;
    bool reading = false, writing = false;
};

// What hiredis's ev.data points at: kept alive by the context until cleanup.
struct Holder {
    std::shared_ptr<Watch> watch;
};

void WaitRead(const std::shared_ptr<Watch>& w) {
    // One wait per direction, or hiredis would be called twice for the same readiness.
    if (w->reading || !w->wantRead || w->context == nullptr) return;
    w->reading = true;
    w->socket.async_wait(boost::asio::posix::stream_descriptor::wait_read,
                         [w](const boost::system::error_code& error) {
                             w->reading = false;
                             if (error || w->context == nullptr || !w->wantRead) return;
                             redisAsyncHandleRead(w->context);
                             // The call above may have freed the context or dropped the wish;
                             // WaitRead checks both before arming again.
                             WaitRead(w);
                         });
}

void WaitWrite(const std::shared_ptr<Watch>& w) {
    if (w->writing || !w->wantWrite || w->context == nullptr) return;
    w->writing = true;
    w->socket.async_wait(boost::asio::posix::stream_descriptor::wait_write,
                         [w](const boost::system::error_code& error) {
                             w->writing = false;
                             if (error || w->context == nullptr || !w->wantWrite) return;
                             redisAsyncHandleWrite(w->context);
                             WaitWrite(w);
                         });
}

std::shared_ptr<Watch>& Of(void* data) {
    return static_cast<Holder*>(data)->watch;
}

void AddRead(void* data) {
    Of(data)->wantRead = true;
    WaitRead(Of(data));
}

void DelRead(void* data) {
    // A pending wait finds the wish gone when it ends; if AddRead comes back first, that same wait
    // serves it.
    Of(data)->wantRead = false;
}

void AddWrite(void* data) {
    Of(data)->wantWrite = true;
    WaitWrite(Of(data));
}

void DelWrite(void* data) {
    Of(data)->wantWrite = false;
}

void Cleanup(void* data) {
    auto* holder = static_cast<Holder*>(data);
    holder->watch->context = nullptr;
    holder->watch->wantRead = holder->watch->wantWrite = false;
    // hiredis closes the descriptor itself; the waits end as cancelled.
    boost::system::error_code ignored;
    holder->watch->socket.cancel(ignored);
    // Without the release, destroying the stream_descriptor would close the descriptor as well.
    holder->watch->socket.release();
    delete holder;
}

}  // namespace

bool AttachToAsio(redisAsyncContext* context, boost::asio::io_context& loop) {
    if (context->ev.data != nullptr) return false;
    auto* holder = new Holder{std::make_shared<Watch>(context, loop)};
    boost::system::error_code error;
    holder->watch->socket.assign(context->c.fd, error);
    if (error) {
        delete holder;
        return false;
    }
    // The hooks are set only after the assign succeeded, so a failure leaves the context without
    // pointers to the deleted Holder.
    context->ev.addRead = AddRead;
    context->ev.delRead = DelRead;
    context->ev.addWrite = AddWrite;
    context->ev.delWrite = DelWrite;
    context->ev.cleanup = Cleanup;
    context->ev.data = holder;
    return true;
}

}  // namespace stackmate::server::redis
