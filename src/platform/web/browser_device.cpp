// The device services that differ in a browser: the browser knows whether it is online, and the
// page's own server is the game server to play on.
#include <emscripten.h>

#include <cstdlib>

#include "platform/sdl/sdl_device.h"

namespace stackmate::platform::sdl {

bool SdlDevice::IsNetworkReachable() const {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

std::string SdlDevice::HomeServer() const {
    // ws:// beside an http:// page, wss:// beside an https:// one; same host and port.
    char* address = reinterpret_cast<char*>(EM_ASM_INT({
        var scheme = location.protocol == "https:" ? "wss://" : "ws://";
        return stringToNewUTF8(scheme + location.host);
    }));
    if (address == nullptr) return {};
    std::string home(address);
    std::free(address);
    return home;
}

}  // namespace stackmate::platform::sdl
