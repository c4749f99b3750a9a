// Fonts in a browser: no fontconfig; the page ships DejaVu Sans in its file system.
#include <string>

#include "platform/sdl/font_locator.h"

namespace stackmate::platform::sdl {

std::string FindFontFile(std::string_view pattern) {
    return pattern.find("Bold") != std::string_view::npos ? "/fonts/DejaVuSans-Bold.ttf"
                                                          : "/fonts/DejaVuSans.ttf";
}

}  // namespace stackmate::platform::sdl
