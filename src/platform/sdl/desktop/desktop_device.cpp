// The device services that differ on a desktop: the network is reachable when an interface is
// up; the game was installed, not served.
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/sdl/sdl_device.h"

namespace stackmate::platform::sdl {

bool SdlDevice::IsNetworkReachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        reachable = a->ifa_addr &&
                    (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) &&
                    (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable;
}

std::string SdlDevice::HomeServer() const {
    return {};
}

}  // namespace stackmate::platform::sdl
