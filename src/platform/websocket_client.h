#pragma once

#include <functional>
#include <string>

namespace stackmate::platform {

// A WebSocket client. Events arrive on a background thread, are queued, and are handed to the
// callbacks on the main thread by DispatchEvents, which the owner calls once per frame.
class WebSocketClient {
  public:
    struct Callbacks {
        std::function<void()> onOpen;
        std::function<void(const std::string& error)> onError;
        std::function<void(int code)> onClose;
        std::function<void(const std::string& text)> onMessage;
    };
    virtual ~WebSocketClient() = default;
    virtual void SetCallbacks(Callbacks callbacks) = 0;
    // Connects to a ws:// URL; the outcome arrives as onOpen, or onError then onClose. The
    // error text of a connection that could not be made contains "Unable to connect".
    virtual void Connect(const std::string& url) = 0;
    virtual bool IsOpen() const = 0;
    // Sends a text frame; `sent` runs (through DispatchEvents) once it has been written.
    virtual void Send(const std::string& text, std::function<void()> sent = {}) = 0;
    virtual void Close() = 0;
    virtual void DispatchEvents() = 0;
};

}  // namespace stackmate::platform
