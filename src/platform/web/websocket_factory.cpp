// The browser's engines talk through the browser's WebSocket.
#include "platform/engine.h"
#include "platform/web/browser_websocket_client.h"

namespace stackmate::platform {

std::unique_ptr<WebSocketClient> Engine::CreateWebSocketClient() {
    return std::make_unique<web::BrowserWebSocketClient>();
}

}  // namespace stackmate::platform
