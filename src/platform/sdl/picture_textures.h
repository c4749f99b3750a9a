#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/pictures.h"
#include "platform/sdl/sdl_handles.h"

namespace stackmate::platform::sdl {

// Textures of the registered pictures, uploaded on first use and again when a picture's
// version changes.
class PictureTextures {
  public:
    PictureTextures(SDL_Renderer* renderer, const Pictures& pictures)
        : renderer_(renderer), pictures_(pictures) {}
    // The texture of a picture id; null when no such picture is registered (logged once per id).
    SDL_Texture* Get(std::string_view id);
    const Pictures& Registry() const { return pictures_; }

  private:
    struct Entry {
        TextureHandle texture;
        uint64_t version = 0;
    };
    SDL_Renderer* renderer_;
    const Pictures& pictures_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> missing_;
};

}  // namespace stackmate::platform::sdl
