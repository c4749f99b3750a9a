/*
 * Routes typed text and editing keys to the one focused field, and converts between UTF-8 and code
 * points. Focus changes the shared state that Type and Press read, and Blur goes through it too.
 */
#include "platform/text_input.h"

namespace stackmate::platform {

void TextInput::Focus(TextInputTarget* target, Rect imeRect) {
    TextInputTarget* previous = focused_;
    focused_ = target;
    imeRect_ = imeRect;
    // Runs after the fields are updated, so the hook sees the new focus. Focusing the same target
    // again still reports its rectangle, while clearing an already empty focus reports nothing.
    if (onActiveChanged && (target != nullptr || previous != nullptr))
        onActiveChanged(target != nullptr, imeRect_);
    // Only a different, non-null target triggers this call. A field that blurs itself while being
    // destroyed is therefore not called back.
    if (previous != nullptr && previous != target && target != nullptr) previous->OnFocusLost();
}

void TextInput::Blur(const TextInputTarget* target) {
    if (target != nullptr && focused_ == target) Focus(nullptr);
}

void TextInput::Type(std::string_view utf8) {
    if (focused_ != nullptr && !utf8.empty()) focused_->OnTextInput(utf8);
}

void TextInput::Press(TextKey key) {
    if (focused_ != nullptr) focused_->OnTextKey(key);
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the number of continuation bytes: 0xE2 >> 4 is 14,
        // so two follow. A stray continuation byte gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0   ? b
                     : extra == 1 ? (b & 0x1F)
                     : extra == 2 ? (b & 0x0F)
                                  : (b & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= s.size()) {
                ok = false;
                break;
            }
            const auto n = static_cast<unsigned char>(s[i + k]);
            if ((n >> 6) != 2) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips just one byte, so a valid character after a broken sequence survives: 0xE2
            // followed by 'A' decodes to U+FFFD and 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes 0xC3 0xA9: the top bits go in the lead byte, the low six in the
        // continuation byte.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void PopUtf8(std::string& text) {
    // Continuation bytes are dropped until a byte of another kind has gone too, so a three-byte
    // character takes three passes.
    while (!text.empty()) {
        const auto b = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((b >> 6) != 2) return;  // the lead byte (or an ASCII one) ends the code point
    }
}

}  // namespace stackmate::platform
