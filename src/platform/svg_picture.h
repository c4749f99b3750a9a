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

// The file name of a drawing rendered ahead of time ("svg-<16 hex digits>-<size>.png"): the
// digits are a hash of the document and the stylesheet, so a changed drawing gets a new name.
// Where no SVG renderer runs (the browser), RenderSvg reads these files instead.
std::string SvgPictureName(std::string_view svg, std::string_view stylesheet, int size);

}  // namespace stackmate::platform
