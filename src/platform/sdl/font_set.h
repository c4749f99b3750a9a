#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/rich_text.h"
#include "platform/sdl/sdl_handles.h"

namespace stackmate::platform::sdl {

// The label fonts (a regular and a bold face) opened at the pixel sizes and styles asked for.
class FontSet {
  public:
    // Uses these font files; false when the regular one cannot be opened. An empty or unusable
    // bold file makes bold text a synthetic bold of the regular face.
    bool Load(std::string regularFile, std::string boldFile);
    // Finds DejaVu Sans (regular and bold) with fontconfig and loads it.
    bool LoadDefault();
    bool Loaded() const { return !regular_.empty(); }
    // The font for a pixel size (clamped to 1..MAX_PIXEL_SIZE) and TextFlags; null when not loaded.
    TTF_Font* Get(int pixelSize, uint8_t flags);

    static constexpr int MAX_PIXEL_SIZE = 512;

  private:
    std::string regular_, bold_;
    std::map<int, FontHandle> fonts_;
};

// Pixel size of a font of `size` label units at `scale` pixels per unit.
int FontPixelSize(float size, float scale);

// Measures with the fonts at `scale` pixels per label unit; results are in label units.
class FontMeasurer : public TextMeasurer {
  public:
    FontMeasurer(FontSet& fonts, float scale) : fonts_(fonts), scale_(scale) {}
    float Width(std::string_view text, const TextStyle& style) const override;
    float Ascent(float size) const override;
    float Descent(float size) const override;

  private:
    FontSet& fonts_;
    float scale_;
    mutable std::string buffer_;
};

}  // namespace stackmate::platform::sdl
