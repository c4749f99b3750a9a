#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace stackmate::platform {

// An RGBA picture made by code: `width` x `height` pixels, rows top to bottom, 4 bytes a pixel
// (straight, not premultiplied alpha).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 0;  // set by the registry; changes whenever the id is registered again
};

// Pictures by id ("board", "pieces/3"), as images and <sprite=N> tags name them. The game ships
// no image files: its pictures are drawn by code and registered here; renderers upload a picture
// again when its version changes.
class Pictures {
  public:
    // Registers or replaces a picture. Refused (false, nothing changed) for an empty id, a size
    // outside 1..8192 or a pixel buffer that is not width * height * 4 bytes.
    bool Register(std::string id, int width, int height, std::vector<uint8_t> rgba);
    bool Register(std::string id, Picture picture);
    const Picture* Find(std::string_view id) const;
    bool Remove(std::string_view id);
    size_t Count() const { return pictures_.size(); }
    // Grows with every change of the registry.
    uint64_t Version() const { return version_; }

    // The process-wide registry the renderer draws from.
    static Pictures& Shared();

  private:
    std::map<std::string, Picture, std::less<>> pictures_;
    uint64_t version_ = 0;
};

enum class TokenShape { Circle, RoundedSquare };

// A piece token: a filled shape with a border `borderWidth` pixels wide, edges anti-aliased,
// transparent outside. A rounded square's corners have a radius of a fifth of its size.
Picture MakeToken(int size, TokenShape shape, Color fill, Color border, float borderWidth);

// A board of `squares` x `squares` squares of `squarePixels` each. The bottom-left square is dark
// and colours alternate from there (the square in column c, row r from the bottom is dark when
// c + r is even).
Picture MakeBoard(int squares, int squarePixels, Color light, Color dark);

}  // namespace stackmate::platform
