#pragma once

#include <string>
#include <string_view>

#include "platform/pictures.h"

namespace stackmate::platform {

// Draws an SVG document into a `size` x `size` picture, the document's view box fitted whole
// and centred, with the CSS `stylesheet` (may be empty) applied over the document's own styles.
// False with `error` saying what was wrong (the document or the stylesheet cannot be read,
// or a size outside 1..8192); `out` is then unchanged.
bool RenderSvg(std::string_view svg, std::string_view stylesheet, int size, Picture& out,
               std::string& error);

}  // namespace stackmate::platform
