#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace stackmate::fuzz {

void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n  %.*s\n", what,
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

bool IsPrintableMessage(std::string_view message) {
    if (message.empty()) return false;
    size_t i = 0;
    while (i < message.size()) {
        const auto byte = static_cast<unsigned char>(message[i]);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // A UTF-8 sequence: a lead byte of 2 to 4 bytes, each continuation 10xxxxxx, shortest
        // form, no surrogate, at most U+10FFFF; neither a C1 control nor a byte-order mark.
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
        if (length == 0 || byte > 0xF4 || byte == 0xC0 || byte == 0xC1) return false;
        if (i + length > message.size()) return false;
        uint32_t code = byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(message[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code <= 0x9F || code == 0xFEFF)
            return false;
        i += length;
    }
    return true;
}

}  // namespace stackmate::fuzz
