#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/asio/compose.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include "server/frame_counter.h"

namespace stackmate::server {

// A stream beneath the WebSocket layer that tells of every frame the peer sends as its bytes
// are read. The WebSocket layer reads past control frames and empty fragments of a message
// without surfacing them; here each one is seen, so that a rate limit can count them all.
// Writes pass through unchanged.
template <class NextLayer>
class FrameCountingStream {
  public:
    using executor_type = typename NextLayer::executor_type;

    template <class... Args>
    explicit FrameCountingStream(Args&&... args) : next_(std::forward<Args>(args)...) {}

    // Called once for each frame whose header has been read.
    void OnFrame(std::function<void()> onFrame) { onFrame_ = std::move(onFrame); }

    executor_type get_executor() noexcept { return next_.get_executor(); }
    NextLayer& next_layer() noexcept { return next_; }
    const NextLayer& next_layer() const noexcept { return next_; }

    template <class MutableBuffers, class ReadHandler>
    auto async_read_some(const MutableBuffers& buffers, ReadHandler&& handler) {
        return boost::asio::async_compose<ReadHandler, void(boost::beast::error_code, size_t)>(
            ReadOp<MutableBuffers>{*this, buffers}, handler, next_);
    }

    template <class ConstBuffers, class WriteHandler>
    auto async_write_some(const ConstBuffers& buffers, WriteHandler&& handler) {
        return next_.async_write_some(buffers, std::forward<WriteHandler>(handler));
    }

  private:
    template <class MutableBuffers>
    struct ReadOp {
        FrameCountingStream& stream;
        MutableBuffers buffers;
        bool started = false;

        template <class Self>
        void operator()(Self& self, boost::beast::error_code error = {}, size_t bytes = 0) {
            if (!started) {
                started = true;
                stream.next_.async_read_some(buffers, std::move(self));
                return;
            }
            stream.Count(buffers, bytes);
            self.complete(error, bytes);
        }
    };

    template <class MutableBuffers>
    void Count(const MutableBuffers& buffers, size_t bytes) {
        int frames = 0;
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             bytes > 0 && it != boost::asio::buffer_sequence_end(buffers); ++it) {
            const boost::asio::mutable_buffer piece = *it;
            const size_t size = std::min(piece.size(), bytes);
            frames += counter_.Feed(static_cast<const uint8_t*>(piece.data()), size);
            bytes -= size;
        }
        for (int i = 0; i < frames && onFrame_; ++i)
            onFrame_();
    }

    NextLayer next_;
    FrameCounter counter_;
    std::function<void()> onFrame_;
};

// The WebSocket layer closes the stream beneath it through these.
template <class NextLayer>
void teardown(boost::beast::role_type role, FrameCountingStream<NextLayer>& stream,
              boost::beast::error_code& error) {
    using boost::beast::websocket::teardown;
    teardown(role, stream.next_layer(), error);
}

template <class NextLayer, class TeardownHandler>
void async_teardown(boost::beast::role_type role, FrameCountingStream<NextLayer>& stream,
                    TeardownHandler&& handler) {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, stream.next_layer(), std::forward<TeardownHandler>(handler));
}

}  // namespace stackmate::server
