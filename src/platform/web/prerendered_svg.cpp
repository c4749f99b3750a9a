// Drawings in the browser: no SVG renderer runs there, so each drawing was rendered to PNG when
// the page was built (stackmate-cli piece-pictures) at a few sizes; the nearest is read and
// scaled to the size asked for.
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/sdl_handles.h"
#include "platform/svg_picture.h"

namespace stackmate::platform {
namespace {

// Where the page's file system holds the rendered drawings, and the sizes they were made at.
constexpr const char* PICTURE_FOLDER = "/pictures/";
constexpr std::array<int, 2> RENDERED_SIZES = {128, 256};
constexpr int MAX_SIZE = 8192;

// The smallest rendered size that is not smaller than `size`, else the largest.
int SourceSize(int size) {
    for (const int rendered : RENDERED_SIZES)
        if (rendered >= size) return rendered;
    return RENDERED_SIZES.back();
}

// Box-filtered (down) or bilinear (up) scaling of straight RGBA, weighting colour by alpha so
// that transparent pixels leave no dark fringe.
Picture Scaled(const Picture& source, int size) {
    if (source.width == size && source.height == size) return source;
    Picture out;
    out.width = out.height = size;
    out.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
    const float step = static_cast<float>(source.width) / size;
    const int taps = std::max(1, static_cast<int>(std::ceil(step)));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum[4] = {0, 0, 0, 0}, weight = 0;
            for (int ty = 0; ty < taps; ++ty)
                for (int tx = 0; tx < taps; ++tx) {
                    const float sx = (x + (tx + 0.5f) / taps) * step - 0.5f;
                    const float sy = (y + (ty + 0.5f) / taps) * step - 0.5f;
                    const int x0 =
                        std::clamp(static_cast<int>(std::floor(sx)), 0, source.width - 1);
                    const int y0 =
                        std::clamp(static_cast<int>(std::floor(sy)), 0, source.height - 1);
                    const int x1 = std::min(x0 + 1, source.width - 1);
                    const int y1 = std::min(y0 + 1, source.height - 1);
                    const float fx = std::clamp(sx - x0, 0.0f, 1.0f),
                                fy = std::clamp(sy - y0, 0.0f, 1.0f);
                    const auto add = [&](int px, int py, float w) {
                        const uint8_t* p =
                            &source.rgba[(static_cast<size_t>(py) * source.width + px) * 4];
                        const float a = p[3] / 255.0f * w;
                        sum[0] += p[0] * a;
                        sum[1] += p[1] * a;
                        sum[2] += p[2] * a;
                        sum[3] += a;
                        weight += w;
                    };
                    add(x0, y0, (1 - fx) * (1 - fy));
                    add(x1, y0, fx * (1 - fy));
                    add(x0, y1, (1 - fx) * fy);
                    add(x1, y1, fx * fy);
                }
            uint8_t* dst = &out.rgba[(static_cast<size_t>(y) * size + x) * 4];
            if (sum[3] > 0)
                for (int c = 0; c < 3; ++c)
                    dst[c] =
                        static_cast<uint8_t>(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L));
            dst[3] = static_cast<uint8_t>(std::clamp(std::lround(sum[3] / weight * 255), 0L, 255L));
        }
    return out;
}

}  // namespace

bool RenderSvg(std::string_view svg, std::string_view stylesheet, int size, Picture& out,
               std::string& error) {
    if (size < 1 || size > MAX_SIZE) {
        error =
            "picture size " + std::to_string(size) + " is outside 1.." + std::to_string(MAX_SIZE);
        return false;
    }
    const std::string file = PICTURE_FOLDER + SvgPictureName(svg, stylesheet, SourceSize(size));
    sdl::SurfaceHandle loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        error = "no picture rendered ahead of time (" + file + "): " + IMG_GetError();
        return false;
    }
    sdl::SurfaceHandle rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w != rgba->h) {
        error = file + " is not a square picture";
        return false;
    }
    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4, &picture.rgba[static_cast<size_t>(y) * rgba->w * 4]);
    out = Scaled(picture, size);
    return true;
}

}  // namespace stackmate::platform
