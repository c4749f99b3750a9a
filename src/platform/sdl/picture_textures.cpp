/*
 * Keeps one texture per picture id and compares its stored version with the registry's on each
 * Get, so changed pixels are uploaded only when needed. The returned pointer belongs to the cache.
 */
#include "platform/sdl/picture_textures.h"

#include "platform/log.h"

namespace stackmate::platform::sdl {

SDL_Texture* PictureTextures::Get(std::string_view id) {
    const Picture* picture = pictures_.Find(id);
    auto it = entries_.find(id);
    if (!picture) {
        // A picture that has left the registry also loses its texture.
        if (it != entries_.end()) entries_.erase(it);
        // insert reports true only for an id not seen before, which limits the warning to one per
        // id.
        if (missing_.insert(std::string(id)).second)
            LogWarning("picture \"" + std::string(id) +
                       "\" is not registered; drawn as a rectangle");
        return nullptr;
    }
    if (it == entries_.end()) it = entries_.emplace(std::string(id), Entry{}).first;
    Entry& entry = it->second;
    if (!entry.texture || entry.version != picture->version) {
        int w = 0, h = 0;
        if (entry.texture) SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &w, &h);
        // A new version of the same size reuses the texture and only replaces its pixels.
        if (!entry.texture || w != picture->width || h != picture->height) {
            entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                                  SDL_TEXTUREACCESS_STATIC, picture->width,
                                                  picture->height));
            // The entry stays without a texture, so the next Get tries again.
            if (!entry.texture) return nullptr;
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        }
        SDL_UpdateTexture(entry.texture.get(), nullptr, picture->rgba.data(), picture->width * 4);
        entry.version = picture->version;
    }
    return entry.texture.get();
}

}  // namespace stackmate::platform::sdl
