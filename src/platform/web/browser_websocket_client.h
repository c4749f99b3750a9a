#pragma once

#include <emscripten/websocket.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/websocket_client.h"

namespace stackmate::platform::web {

// The WebSocket client on the browser's own WebSocket. The browser calls back on the main
// thread between frames; the events are queued there and handed on by DispatchEvents, as the
// desktop client's are.
class BrowserWebSocketClient : public WebSocketClient {
  public:
    BrowserWebSocketClient() = default;
    ~BrowserWebSocketClient() override;
    BrowserWebSocketClient(const BrowserWebSocketClient&) = delete;
    BrowserWebSocketClient& operator=(const BrowserWebSocketClient&) = delete;

    void SetCallbacks(Callbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void Connect(const std::string& url) override;
    bool IsOpen() const override { return open_; }
    void Send(const std::string& text, std::function<void()> sent) override;
    void Close() override;
    void DispatchEvents() override;

  private:
    static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent* event, void* self);
    static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent* event, void* self);
    static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* event, void* self);
    static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* event, void* self);
    void Release();

    Callbacks callbacks_;
    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    std::string url_;
    bool open_ = false;
    bool everOpen_ = false;
    std::vector<std::function<void()>> events_;
    // Expires with this object, which a callback may destroy while events are handed on.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace stackmate::platform::web
