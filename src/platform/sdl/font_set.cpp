/*
 * Fonts are opened lazily here and kept in a map keyed by pixel size and style, from one or two
 * face files chosen by Load. FontMeasurer asks the same FontSet for its fonts, so layout is
 * measured with the faces that are later drawn, and divides the pixel results by its scale to give
 * label units.
 */
#include "platform/sdl/font_set.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/sdl/font_locator.h"

namespace stackmate::platform::sdl {
namespace {
constexpr size_t MAX_OPEN_FONTS = 48;
}

bool FontSet::Load(std::string regularFile, std::string boldFile) {
    fonts_.clear();
    regular_.clear();
    bold_.clear();
    // The probe only tests that the file opens. On failure both names stay empty, so Loaded() is
    // false and Get returns null.
    FontHandle probe(TTF_OpenFont(regularFile.c_str(), 16));
    if (!probe) {
        LogError("font " + regularFile + " cannot be opened: " + TTF_GetError());
        return false;
    }
    // fontconfig answers a missing bold face with the regular one: bold is then synthesised.
    if (!boldFile.empty() && boldFile != regularFile &&
        FontHandle(TTF_OpenFont(boldFile.c_str(), 16)))
        bold_ = std::move(boldFile);
    regular_ = std::move(regularFile);
    return true;
}

bool FontSet::LoadDefault() {
    const std::string regular = FindFontFile("DejaVu Sans:style=Book");
    if (regular.empty()) {
        LogError("no font found by fontconfig for \"DejaVu Sans\"; labels are not drawn");
        return false;
    }
    return Load(regular, FindFontFile("DejaVu Sans:style=Bold"));
}

TTF_Font* FontSet::Get(int pixelSize, uint8_t flags) {
    if (!Loaded()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    flags &= BOLD | ITALIC | UNDERLINE | STRIKETHROUGH;
    // Sizes lie 16 apart in the key, so the masked flags must stay below 16 to keep keys distinct:
    // plain 20 px is 320 and plain 21 px is 336.
    const int key = pixelSize * 16 + flags;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    // A full cache is closed as a whole. Pointers returned earlier then dangle, so use a font
    // before the next Get and do not store it.
    if (fonts_.size() >= MAX_OPEN_FONTS) fonts_.clear();

    const bool boldFace = (flags & BOLD) && !bold_.empty();
    FontHandle font(TTF_OpenFont((boldFace ? bold_ : regular_).c_str(), pixelSize));
    if (!font) return nullptr;
    int style = TTF_STYLE_NORMAL;
    // Bold is synthesised only when the regular face stands in for it; a real bold face would
    // otherwise be thickened twice.
    if ((flags & BOLD) && !boldFace) style |= TTF_STYLE_BOLD;
    if (flags & ITALIC) style |= TTF_STYLE_ITALIC;
    if (flags & UNDERLINE) style |= TTF_STYLE_UNDERLINE;
    if (flags & STRIKETHROUGH) style |= TTF_STYLE_STRIKETHROUGH;
    TTF_SetFontStyle(font.get(), style);
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

int FontPixelSize(float size, float scale) {
    // Rounds to the nearest pixel: size 14.4 at scale 1.5 is 21.6, which gives 22.
    return std::clamp(static_cast<int>(std::lround(size * scale)), 1, FontSet::MAX_PIXEL_SIZE);
}

float FontMeasurer::Width(std::string_view text, const TextStyle& style) const {
    TTF_Font* font = fonts_.Get(FontPixelSize(style.size, scale_), style.flags);
    if (!font || text.empty() || style.size <= 0 || scale_ <= 0) return 0;
    // SDL_ttf needs a NUL-terminated string; the member buffer keeps its capacity between calls.
    buffer_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, buffer_.c_str(), &w, &h) != 0) return 0;
    return w / scale_;
}

float FontMeasurer::Ascent(float size) const {
    TTF_Font* font = size > 0 && scale_ > 0 ? fonts_.Get(FontPixelSize(size, scale_), 0) : nullptr;
    return font ? TTF_FontAscent(font) / scale_ : 0;
}

float FontMeasurer::Descent(float size) const {
    TTF_Font* font = size > 0 && scale_ > 0 ? fonts_.Get(FontPixelSize(size, scale_), 0) : nullptr;
    // SDL_ttf gives the descent as a negative number below the baseline; the sign is turned so
    // that callers get a positive distance.
    return font ? -TTF_FontDescent(font) / scale_ : 0;
}

}  // namespace stackmate::platform::sdl
