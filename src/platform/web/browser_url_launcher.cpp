// Links in a browser open in a new tab, the game staying where it is.
#include <emscripten.h>

#include "platform/log.h"
#include "platform/sdl/url_opener.h"

namespace stackmate::platform::sdl {

bool OpenUrlWith(const std::string&, const std::string& url) {
    if (!IsWebUrl(url)) {
        LogWarning("refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // noopener: the new page gets no handle on the game's (and the browser tells nothing back,
    // not even whether a blocker stopped it).
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace stackmate::platform::sdl
