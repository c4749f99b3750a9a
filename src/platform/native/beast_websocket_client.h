#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/websocket_client.h"

namespace stackmate::platform {

// The parts of a ws:// URL; nothing for any other URL.
struct WebSocketUrl {
    std::string host;
    std::string port = "80";
    std::string path = "/";
};
bool ParseWebSocketUrl(const std::string& url, WebSocketUrl& out);

// The WebSocket client on Boost.Beast: resolving, connecting, the handshake and reading run on
// a thread of its own; sends are handed to that thread; every event is queued for
// DispatchEvents on the calling (main) thread.
class BeastWebSocketClient : public WebSocketClient {
  public:
    BeastWebSocketClient();
    ~BeastWebSocketClient() override;
    BeastWebSocketClient(const BeastWebSocketClient&) = delete;
    BeastWebSocketClient& operator=(const BeastWebSocketClient&) = delete;

    void SetCallbacks(Callbacks callbacks) override;
    void Connect(const std::string& url) override;
    bool IsOpen() const override { return open_; }
    void Send(const std::string& text, std::function<void()> sent) override;
    void Close() override;
    void DispatchEvents() override;

  private:
    struct Connection;
    void Queue(std::function<void()> event);

    Callbacks callbacks_;
    std::shared_ptr<Connection> connection_;
    std::atomic<bool> open_{false};
    std::mutex mutex_;
    std::vector<std::function<void()>> events_;
    std::thread thread_;
};

}  // namespace stackmate::platform
