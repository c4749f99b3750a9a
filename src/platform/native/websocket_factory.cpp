// The native engines' WebSocket client: Boost.Beast on a thread of its own.
#include "platform/engine.h"
#include "platform/native/beast_websocket_client.h"

namespace stackmate::platform {

std::unique_ptr<WebSocketClient> Engine::CreateWebSocketClient() {
    return std::make_unique<BeastWebSocketClient>();
}

}  // namespace stackmate::platform
