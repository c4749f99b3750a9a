#pragma once

#include <string>
#include <string_view>

namespace stackmate::platform::sdl {

// The font file fontconfig picks for a pattern such as "DejaVu Sans" or "DejaVu Sans:bold";
// empty when fontconfig finds none.
std::string FindFontFile(std::string_view pattern);

}  // namespace stackmate::platform::sdl
