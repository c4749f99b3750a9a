#pragma once

#include <boost/asio/io_context.hpp>

struct redisAsyncContext;

namespace stackmate::server::redis {

// Drives a hiredis asynchronous context from an Asio event loop: the context's socket is
// watched through a stream_descriptor, and hiredis's read/write wishes (addRead, delRead,
// addWrite, delWrite) start and stop the waits. hiredis calls cleanup when it frees the
// context; the adapter then lets go of the socket (hiredis closes it) and of itself.
// False when the context already has an event loop attached.
bool AttachToAsio(redisAsyncContext* context, boost::asio::io_context& loop);

}  // namespace stackmate::server::redis
