#include "platform/headless/headless_device.h"

namespace stackmate::platform {

bool HeadlessDevice::OpenUrl(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    openedUrls_.push_back(url);
    return true;
}

}  // namespace stackmate::platform
