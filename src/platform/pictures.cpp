/*
 * Draws token and board pictures in memory and keeps pictures in a registry by id. The drawing
 * functions fill a blank RGBA buffer pixel by pixel and return it by value; they do not register
 * it, which is left to the caller. Both Register overloads end in the same validation, and one
 * counter stamps each accepted picture and also advances on removal.
 */
#include "platform/pictures.h"

#include <algorithm>
#include <cmath>

namespace stackmate::platform {
namespace {

constexpr int MAX_PICTURE_SIZE = 8192;

// Clamps before scaling so that out-of-range channels saturate instead of wrapping; 0.5 gives
// 127.5, which rounds to 128.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

// x and y must lie inside the picture. Rows are contiguous, so pixel (3, 2) of a picture 10 wide
// starts at byte (2 * 10 + 3) * 4 = 92.
void PutPixel(Picture& p, int x, int y, Color c) {
    uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    px[0] = ToByte(c.r);
    px[1] = ToByte(c.g);
    px[2] = ToByte(c.b);
    px[3] = ToByte(c.a);
}

Picture Blank(int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return p;
}

// Signed distance (pixels, negative inside) from a point to the token's outline.
float TokenDistance(TokenShape shape, float x, float y, float half) {
    const float dx = std::abs(x - half), dy = std::abs(y - half);
    if (shape == TokenShape::Circle) return std::hypot(dx, dy) - half;
    const float radius = half * 0.4f;
    // Measured from the centre of the corner arc. With half 10 the radius is 4 and the arc centre
    // sits 6 from the middle: an edge midpoint gives 4 - 4 = 0, the token's centre -6 - 4 = -10.
    const float qx = dx - (half - radius), qy = dy - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

bool Pictures::Register(std::string id, int width, int height, std::vector<uint8_t> rgba) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    return Register(std::move(id), std::move(p));
}

bool Pictures::Register(std::string id, Picture picture) {
    if (id.empty() || picture.width < 1 || picture.height < 1 || picture.width > MAX_PICTURE_SIZE ||
        picture.height > MAX_PICTURE_SIZE ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4)
        return false;
    // Overwrites any version the caller set. The counter does not go back, so an id removed and
    // registered again gets a new number.
    picture.version = ++version_;
    pictures_.insert_or_assign(std::move(id), std::move(picture));
    return true;
}

const Picture* Pictures::Find(std::string_view id) const {
    auto it = pictures_.find(id);
    return it == pictures_.end() ? nullptr : &it->second;
}

bool Pictures::Remove(std::string_view id) {
    auto it = pictures_.find(id);
    if (it == pictures_.end()) return false;
    pictures_.erase(it);
    ++version_;
    return true;
}

Pictures& Pictures::Shared() {
    static Pictures shared;
    return shared;
}

Picture MakeToken(int size, TokenShape shape, Color fill, Color border, float borderWidth) {
    size = std::clamp(size, 1, MAX_PICTURE_SIZE);
    Picture p = Blank(size, size);
    const float half = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = TokenDistance(shape, x + 0.5f, y + 0.5f, half);
            // Fades over one pixel across the outline: distance -0.5 is fully covered, 0 half and
            // 0.5 not at all.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) {
                // Transparent, but in the border's colour so that smooth scaling leaves no dark
                // fringe.
                PutPixel(p, x, y, {border.r, border.g, border.b, 0});
                continue;
            }
            // The same fade, shifted inwards by the border: with a width of 2, fill and border mix
            // equally at distance -2.
            const float inner = std::clamp(0.5f - (d + borderWidth), 0.0f, 1.0f);
            Color c{border.r + (fill.r - border.r) * inner, border.g + (fill.g - border.g) * inner,
                    border.b + (fill.b - border.b) * inner, border.a + (fill.a - border.a) * inner};
            c.a *= coverage;
            PutPixel(p, x, y, c);
        }
    }
    return p;
}

Picture MakeBoard(int squares, int squarePixels, Color light, Color dark) {
    squares = std::clamp(squares, 1, MAX_PICTURE_SIZE);
    // Keeps the whole side within the limit: 8 squares allow at most 8192 / 8 = 1024 pixels each.
    squarePixels = std::clamp(squarePixels, 1, MAX_PICTURE_SIZE / squares);
    const int size = squares * squarePixels;
    Picture p = Blank(size, size);
    for (int y = 0; y < size; ++y) {
        // Pixel rows run downwards but board rows count from the bottom; with 8 squares the top
        // row is 7, so the top-left square is light.
        const int rowFromBottom = squares - 1 - y / squarePixels;
        for (int x = 0; x < size; ++x) {
            const int column = x / squarePixels;
            PutPixel(p, x, y, (column + rowFromBottom) % 2 == 0 ? dark : light);
        }
    }
    return p;
}

}  // namespace stackmate::platform
