/*
 * Derives a picture's file name from its inputs alone, so equal inputs name the same file.
 */
#include <cstdint>
#include <cstdio>

#include "platform/svg_picture.h"

namespace stackmate::platform {

std::string SvgPictureName(std::string_view svg, std::string_view stylesheet, int size) {
    // FNV-1a over the document, a separator and the stylesheet.
    uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            // The cast stops bytes from 0x80 up being sign-extended where char is signed, which
            // would change the name between platforms.
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    };
    add(svg);
    // Keeps "ab" + "c" apart from "a" + "bc". The length is explicit because a view built from
    // "\0" alone would be empty.
    add(std::string_view("\0", 1));
    add(stylesheet);
    char name[64];
    std::snprintf(name, sizeof name, "svg-%016llx-%d.png", static_cast<unsigned long long>(hash),
                  size);
    return name;
}

}  // namespace stackmate::platform
