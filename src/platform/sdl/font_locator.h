#pragma once

#include <string>
#include <string_view>

namespace stackmate::platform::sdl {

// The font file for a pattern such as "DejaVu Sans" or "DejaVu Sans:bold": fontconfig's pick
// on a desktop (empty when it finds none), the file the page ships in a browser.
std::string FindFontFile(std::string_view pattern);

}  // namespace stackmate::platform::sdl
