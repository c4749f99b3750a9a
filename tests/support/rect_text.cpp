/*
 * Formats a rectangle by plain concatenation, each number in the form std::to_string gives.
 */
#include "support/rect_text.h"

namespace stackmate::test {

std::string RectText(const platform::Rect& r) {
    return '(' + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ')';
}

}  // namespace stackmate::test
