#include "platform/plain_text.h"

#include <algorithm>
#include <cstdint>

namespace stackmate::platform {
namespace {

// The length of the well-formed UTF-8 character at the start of `text` (a lead byte of 2 to 4
// bytes, shortest form, no surrogate, at most U+10FFFF), 0 when it is not one or is one of the
// invisible ones a message must not hide (the C1 controls, a byte-order mark).
size_t PrintableUtf8Length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    if (code <= 0x9F || code == 0xFEFF) return 0;
    return length;
}

}  // namespace

std::string_view SkipByteOrderMark(std::string_view text) {
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    return text;
}

std::string EscapeForMessage(std::string_view text, size_t limit) {
    constexpr char HEX[] = "0123456789abcdef";
    const size_t fullSize = text.size();
    size_t shown = 0;  // bytes of the text shown so far
    std::string out;
    out.reserve(std::min(fullSize, limit) + 24);
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        const bool plain = byte >= 0x20 && byte < 0x7F;
        const size_t character = byte >= 0x80 ? PrintableUtf8Length(text) : 0;
        const size_t length = std::max<size_t>(character, 1);
        if (shown + length > limit) {
            out += "... (" + std::to_string(fullSize) + " bytes)";
            break;
        }
        if (byte == '\\') {
            out += "\\\\";
        } else if (plain || character > 0) {
            out.append(text.substr(0, length));
        } else {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        }
        text.remove_prefix(length);
        shown += length;
    }
    return out;
}

}  // namespace stackmate::platform
