#pragma once

#include <string>

#include "platform/math.h"

namespace stackmate::test {

// "(x, y, width x height)": a rectangle as a failing test names it.
std::string RectText(const platform::Rect& r);

}  // namespace stackmate::test
