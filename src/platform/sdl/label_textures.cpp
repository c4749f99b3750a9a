/*
 * Labels become textures in three steps: the rich text is parsed and laid out in label units, each
 * glyph run and inline picture is rendered to its own pixel surface, and these layers are blended
 * onto one canvas just large enough to hold them. Get puts a cache in front of this, keyed by a
 * string of the label's look, and stamps entries with the frame number that Evict compares
 * against.
 */
#include "platform/sdl/label_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rich_text.h"

namespace stackmate::platform::sdl {
namespace {

constexpr int MAX_TEXTURE_SIDE = 4096;

// The closing bar keeps neighbouring numbers apart in the key; 1.5 is written as "1.500000|".
void AppendFloat(std::string& key, float v) {
    key += std::to_string(v);
    key += '|';
}

// Takes ownership of `surface`: it is either handed back in the handle or freed after conversion.
// Null in, or a failed conversion, gives null.
SurfaceHandle ToArgb(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return SurfaceHandle(surface);
    SurfaceHandle converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(surface);
    return converted;
}

// A picture fitted into a square of `side` pixels (aspect kept), as an ARGB8888 surface.
SurfaceHandle ScaledPicture(const Picture& picture, int side, int& width, int& height) {
    // The longer side fills the square: 200x100 with side 50 has fit 0.25 and becomes 50x25. The
    // minimum of 1 keeps very thin pictures: 1000x5 becomes 50x1, where rounding alone gives a
    // height of 0.
    const float fit = static_cast<float>(side) / std::max(picture.width, picture.height);
    width = std::max(1, static_cast<int>(std::lround(picture.width * fit)));
    height = std::max(1, static_cast<int>(std::lround(picture.height * fit)));
    // This surface borrows the picture's pixels without copying them and is only read from, which
    // is why the const_cast is acceptable. It must not outlive the picture.
    SurfaceHandle source(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!source) return nullptr;
    SurfaceHandle argb(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SurfaceHandle scaled(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!argb || !scaled || SDL_SoftStretchLinear(argb.get(), nullptr, scaled.get(), nullptr) != 0)
        return nullptr;
    return scaled;
}

// One rendered piece of a label, placed in pixels from the label box's top-left corner; x and y
// may be negative. The alpha is applied when it is blended.
struct Layer {
    SurfaceHandle surface;
    int x = 0, y = 0;
    float alpha = 1;
};

}  // namespace

// Source-over blending for straight alpha: colours are weighted by their alphas and divided by the
// resulting alpha. A channel of 200 at half alpha over an opaque 100 gives 200 * 0.5 + 100 * 0.5 =
// 150, with alpha 1.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y, float alpha) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int py = y0; py < y1; ++py) {
        // Rows are found through the pitch in bytes, since a surface may pad its rows beyond four
        // bytes per pixel.
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + py * dst->pitch);
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                          (py - y) * src->pitch);
        for (int px = x0; px < x1; ++px) {
            const uint32_t sp = s[px - x];
            const float sa = (sp >> 24) / 255.0f * alpha;
            // Besides saving work, this keeps `oa` above zero for the division below.
            if (sa <= 0) continue;
            const uint32_t dp = d[px];
            const float da = (dp >> 24) / 255.0f;
            const float oa = sa + da * (1 - sa);
            uint32_t out = static_cast<uint32_t>(std::lround(oa * 255)) << 24;
            // Shifts 0, 8 and 16 are blue, green and red in ARGB8888; alpha is already in place.
            for (int shift = 0; shift <= 16; shift += 8) {
                const float sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                const float oc = (sc * sa + dc * da * (1 - sa)) / oa;
                out |= static_cast<uint32_t>(std::clamp(std::lround(oc), 0L, 255L)) << shift;
            }
            d[px] = out;
        }
    }
}

void LabelTextures::MakeKey(const Label& label, float scale) {
    key_.clear();
    key_ += label.text;
    // The separator keeps text and picture set apart: "ab" with "c" must not share a key with "a"
    // and "bc".
    key_ += '\x1f';
    key_ += label.pictureSet;
    key_ += '\x1f';
    AppendFloat(key_, label.fontSize);
    AppendFloat(key_, label.size.x);
    AppendFloat(key_, label.size.y);
    AppendFloat(key_, scale);
    AppendFloat(key_, label.color.r);
    AppendFloat(key_, label.color.g);
    AppendFloat(key_, label.color.b);
    AppendFloat(key_, label.color.a);
    key_ += std::to_string(static_cast<int>(label.align));
    key_ += '|';
    // Inline pictures may change: the registry's version is part of the key.
    key_ += std::to_string(pictures_.Version());
}

// The reference stays valid while other labels are added, as unordered_map does not move its
// elements, but ends when Evict drops the entry.
const LabelTextures::Entry& LabelTextures::Get(const Label& label, float scale, uint64_t frame) {
    MakeKey(label, scale);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        Entry entry;
        if (SurfaceHandle surface = Compose(label, scale, entry)) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
            }
        }
        // An entry without a texture is stored too, so a label that draws nothing is not composed
        // again each frame.
        it = entries_.emplace(key_, std::move(entry)).first;
    }
    it->second.lastUsed = frame;
    return it->second;
}

void LabelTextures::Evict(uint64_t frame, uint64_t keepFrames) {
    // With 120 frames kept, an entry last used in frame 10 is dropped from frame 131 on. Adding on
    // the left avoids an unsigned subtraction that would wrap in the first frames.
    std::erase_if(entries_,
                  [&](const auto& kv) { return kv.second.lastUsed + keepFrames < frame; });
}

SurfaceHandle LabelTextures::Compose(const Label& label, float scale, Entry& entry) {
    if (!fonts_.Loaded() || scale <= 0 || label.text.empty()) return nullptr;
    TextStyle base;
    base.size = label.fontSize;
    base.color = label.color;
    const RichText text = ParseRichText(label.text, base, label.align);
    const TextLayout layout = LayOutRichText(text, label.size, FontMeasurer(fonts_, scale));

    std::vector<Layer> layers;
    for (const GlyphRun& run : layout.runs) {
        // A run of spaces alone shows nothing unless a line is drawn under or through it, so only
        // undecorated ones are skipped.
        const bool decorated = run.style.flags & (UNDERLINE | STRIKETHROUGH);
        // Runs too small to see, or (unwrapped) too long for a texture, are left out.
        if (run.style.size * scale < 0.5f || run.width * scale > MAX_TEXTURE_SIDE ||
            run.style.color.a <= 0 ||
            (!decorated && run.text.find_first_not_of(' ') == std::string::npos))
            continue;
        TTF_Font* font = fonts_.Get(FontPixelSize(run.style.size, scale), run.style.flags);
        if (!font) continue;
        // Glyphs are rendered opaque; the run's own alpha goes into the layer, so it is applied
        // once, in BlendOver.
        const SDL_Color color{
            static_cast<Uint8>(std::lround(std::clamp(run.style.color.r, 0.0f, 1.0f) * 255)),
            static_cast<Uint8>(std::lround(std::clamp(run.style.color.g, 0.0f, 1.0f) * 255)),
            static_cast<Uint8>(std::lround(std::clamp(run.style.color.b, 0.0f, 1.0f) * 255)), 255};
        SurfaceHandle surface = ToArgb(TTF_RenderUTF8_Blended(font, run.text.c_str(), color));
        if (!surface) continue;
        const int x = static_cast<int>(std::lround(run.x * scale));
        // The layout gives the baseline, but the surface starts at the font's ascent above it:
        // baseline 20 at scale 2 with an ascent of 30 px puts the top at 10.
        const int y = static_cast<int>(std::lround(run.baseline * scale)) - TTF_FontAscent(font);
        layers.push_back({std::move(surface), x, y, std::clamp(run.style.color.a, 0.0f, 1.0f)});
    }
    for (const PlacedSprite& sprite : layout.sprites) {
        const Picture* picture = pictures_.Find(SpritePictureId(label.pictureSet, sprite.sprite));
        const int side = static_cast<int>(std::lround(sprite.size * scale));
        if (!picture || side < 1 || side > MAX_TEXTURE_SIDE) continue;
        int w = 0, h = 0;
        SurfaceHandle surface = ScaledPicture(*picture, side, w, h);
        if (!surface) continue;
        // Centres the fitted picture in its square: side 50 and height 25 move it down by 12.
        const int x = static_cast<int>(std::lround(sprite.x * scale)) + (side - w) / 2;
        const int y = static_cast<int>(std::lround(sprite.y * scale)) + (side - h) / 2;
        layers.push_back({std::move(surface), x, y, std::clamp(label.color.a, 0.0f, 1.0f)});
    }
    if (layers.empty()) return nullptr;

    // The canvas covers the union of all layers, not the label box, so text that overflows the box
    // is kept.
    int left = layers[0].x, top = layers[0].y, right = left, bottom = top;
    for (const Layer& l : layers) {
        left = std::min(left, l.x);
        top = std::min(top, l.y);
        right = std::max(right, l.x + l.surface->w);
        bottom = std::max(bottom, l.y + l.surface->h);
    }
    // The canvas keeps its left and top edges when it is too large; BlendOver clips whatever lies
    // beyond the limit.
    right = std::min(right, left + MAX_TEXTURE_SIDE);
    bottom = std::min(bottom, top + MAX_TEXTURE_SIDE);
    SurfaceHandle canvas(SDL_CreateRGBSurfaceWithFormat(0, right - left, bottom - top, 32,
                                                        SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) return nullptr;
    // Starts fully transparent, so that the first layer keeps its own colour and alpha.
    SDL_FillRect(canvas.get(), nullptr, 0);
    // Later layers cover earlier ones: pictures were added after the text and lie on top of it.
    for (const Layer& l : layers)
        BlendOver(canvas.get(), l.surface.get(), l.x - left, l.y - top, l.alpha);

    // Uses the capped edges, so the extent matches the texture's real size and it is not stretched
    // when drawn.
    entry.left = left / scale;
    entry.top = top / scale;
    entry.right = right / scale;
    entry.bottom = bottom / scale;
    return canvas;
}

}  // namespace stackmate::platform::sdl
