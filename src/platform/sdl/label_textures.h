#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/node.h"
#include "platform/pictures.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_handles.h"

namespace stackmate::platform::sdl {

// Rich-text labels rendered to textures (glyph runs and inline pictures composed on the CPU),
// cached by everything that changes their look; textures unused for a while are dropped.
class LabelTextures {
  public:
    struct Entry {
        TextureHandle texture;  // null when the label draws nothing
        // Extent of the texture in label units from the label box's top-left corner, y down.
        float left = 0, top = 0, right = 0, bottom = 0;
        uint64_t lastUsed = 0;
    };

    LabelTextures(SDL_Renderer* renderer, FontSet& fonts, const Pictures& pictures)
        : renderer_(renderer), fonts_(fonts), pictures_(pictures) {}

    // The label drawn at `scale` pixels per label unit.
    const Entry& Get(const Label& label, float scale, uint64_t frame);
    // Drops textures not used in the last `keepFrames` frames.
    void Evict(uint64_t frame, uint64_t keepFrames = 120);
    size_t Size() const { return entries_.size(); }

    // Composes a label into an ARGB8888 surface; sets the extent fields of `entry`.
    SurfaceHandle Compose(const Label& label, float scale, Entry& entry);

  private:
    void MakeKey(const Label& label, float scale);

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    const Pictures& pictures_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;
};

// Draws `src` over `dst` (both ARGB8888, straight alpha) at (x, y), its alpha multiplied by
// `alpha`; clipped to `dst`.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y, float alpha);

}  // namespace stackmate::platform::sdl
