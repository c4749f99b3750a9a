#include "platform/web/browser_websocket_client.h"

namespace stackmate::platform::web {

BrowserWebSocketClient::~BrowserWebSocketClient() {
    Release();
}

void BrowserWebSocketClient::Release() {
    if (socket_ <= 0) return;
    // Deleting the socket removes its handlers: nothing calls back into this object after.
    unsigned short state = 0;
    if (emscripten_websocket_get_ready_state(socket_, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
        state <= 1)
        emscripten_websocket_close(socket_, 1000, "");
    emscripten_websocket_delete(socket_);
    socket_ = 0;
    open_ = false;
}

void BrowserWebSocketClient::Connect(const std::string& url) {
    Release();
    url_ = url;
    everOpen_ = false;
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = url.c_str();
    attributes.protocols = nullptr;
    attributes.createOnMainThread = EM_TRUE;
    // A malformed address or a refused scheme throws in the browser: it reads as a failed
    // connection, as the desktop client reports one.
    const EMSCRIPTEN_WEBSOCKET_T socket = url.rfind("ws://", 0) == 0 || url.rfind("wss://", 0) == 0
                                              ? emscripten_websocket_new(&attributes)
                                              : 0;
    if (socket <= 0) {
        events_.push_back([this, url] {
            if (callbacks_.onError) callbacks_.onError("Unable to connect to " + url);
            if (callbacks_.onClose) callbacks_.onClose(1006);
        });
        return;
    }
    socket_ = socket;
    emscripten_websocket_set_onopen_callback(socket_, this, &BrowserWebSocketClient::OnOpen);
    emscripten_websocket_set_onerror_callback(socket_, this, &BrowserWebSocketClient::OnError);
    emscripten_websocket_set_onclose_callback(socket_, this, &BrowserWebSocketClient::OnClose);
    emscripten_websocket_set_onmessage_callback(socket_, this, &BrowserWebSocketClient::OnMessage);
}

EM_BOOL BrowserWebSocketClient::OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* self) {
    auto* client = static_cast<BrowserWebSocketClient*>(self);
    client->open_ = client->everOpen_ = true;
    client->events_.push_back([client] {
        if (client->callbacks_.onOpen) client->callbacks_.onOpen();
    });
    return EM_TRUE;
}

EM_BOOL BrowserWebSocketClient::OnError(int, const EmscriptenWebSocketErrorEvent*, void* self) {
    auto* client = static_cast<BrowserWebSocketClient*>(self);
    // The browser tells no cause; an error before the socket opened is a failed connection.
    const std::string error = client->everOpen_ ? "WebSocket error on " + client->url_
                                                : "Unable to connect to " + client->url_;
    client->events_.push_back([client, error] {
        if (client->callbacks_.onError) client->callbacks_.onError(error);
    });
    return EM_TRUE;
}

EM_BOOL BrowserWebSocketClient::OnClose(int, const EmscriptenWebSocketCloseEvent* event,
                                        void* self) {
    auto* client = static_cast<BrowserWebSocketClient*>(self);
    client->open_ = false;
    const int code = event->code;
    client->events_.push_back([client, code] {
        if (client->callbacks_.onClose) client->callbacks_.onClose(code);
    });
    return EM_TRUE;
}

EM_BOOL BrowserWebSocketClient::OnMessage(int, const EmscriptenWebSocketMessageEvent* event,
                                          void* self) {
    auto* client = static_cast<BrowserWebSocketClient*>(self);
    // The protocol is text; a text frame's bytes end with a NUL the browser adds.
    if (!event->isText) return EM_TRUE;
    std::string text(reinterpret_cast<const char*>(event->data), event->numBytes);
    if (!text.empty() && text.back() == '\0') text.pop_back();
    client->events_.push_back([client, text = std::move(text)] {
        if (client->callbacks_.onMessage) client->callbacks_.onMessage(text);
    });
    return EM_TRUE;
}

void BrowserWebSocketClient::Send(const std::string& text, std::function<void()> sent) {
    if (!open_ || socket_ <= 0) return;
    // The browser takes a NUL-terminated text; the protocol's frames contain no NUL.
    if (emscripten_websocket_send_utf8_text(socket_, text.c_str()) != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    if (sent) events_.push_back(std::move(sent));
}

void BrowserWebSocketClient::Close() {
    if (socket_ <= 0) return;
    emscripten_websocket_close(socket_, 1000, "");
}

void BrowserWebSocketClient::DispatchEvents() {
    // A callback may connect again or send, queueing further events: those wait a frame.
    std::vector<std::function<void()>> events;
    events.swap(events_);
    const std::weak_ptr<int> life = life_;
    for (auto& event : events) {
        if (life.expired()) return;
        event();
    }
}

}  // namespace stackmate::platform::web
