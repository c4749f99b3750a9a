/*
 * Turns a node tree into SDL draw calls and decides whether a frame needs drawing at all.
 * NeedsDraw hashes the scene state it compares between frames and remembers that hash when it
 * answers true, so a true answer should be followed by Draw. Draw clears the target, flattens the
 * active nodes into a list, sorts it and draws each entry's image and label. Both kinds end in
 * DrawQuad, which maps a node-local rectangle to screen pixels and chooses between one rectangle
 * copy and two triangles.
 */
#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace stackmate::platform::sdl {
namespace {

// Out-of-range channels saturate instead of wrapping in the cast: 1.2 gives 255, and 0.5 gives
// 127.5, which rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Pixel scale quantised to 16 steps an octave, so that a slowly scaling label is not rendered
// again every frame.
float QuantizedScale(float scale) {
    // Written as !(scale > 0) so that NaN is caught too; DrawLabel takes the 0 as "nothing to
    // draw".
    if (!(scale > 0) || !std::isfinite(scale)) return 0;
    // For 1.5, log2 is about 0.585, times 16 is 9.36, rounded 9, and 2^(9/16) is about 1.477.
    // Neighbouring steps lie about 4.4% apart.
    return std::exp2(std::round(std::log2(scale) * 16) / 16);
}

// FNV-1a over the bytes of plain values.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the raw bytes, so T must be a plain value without padding; a pointer counts by
        // its address, not by what it points to.
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        // The length goes first so that neighbouring strings cannot run together: "ab", "c" and
        // "a", "bc" hash differently.
        Value(s.size());
        Bytes(s.data(), s.size());
    }
};

// Must cover whatever Collect and the Draw methods read from a node; a drawn field left out here
// would change without a redraw. An inactive node adds nothing for itself or its subtree, just as
// Collect skips it.
void HashNode(const Node& node, Hasher& hash) {
    if (!node.active) return;
    hash.Value(&node);
    hash.Value(node.localPosition);
    hash.Value(node.localRotation);
    hash.Value(node.localScale);
    hash.Value(node.sortingOrder);
    hash.Value(node.space);
    if (node.image) {
        hash.Text(node.image->picture);
        hash.Value(node.image->tint);
        hash.Value(node.image->size);
    }
    if (node.label) {
        const Label& l = *node.label;
        hash.Text(l.text);
        hash.Value(l.color);
        hash.Value(l.fontSize);
        hash.Value(l.align);
        hash.Value(l.size);
        hash.Text(l.pictureSet);
    }
    if (node.material)
        for (const auto& [name, value] : node.material->floats) {
            hash.Text(name);
            hash.Value(value);
        }
    // The count separates tree shapes: a node moved from child to sibling changes the hash even if
    // its values stay the same.
    hash.Value(node.ChildCount());
    for (const auto& child : node.Children())
        HashNode(*child, hash);
}

}  // namespace

uint64_t SceneRenderer::Signature(const Scene* scene, Vec2 screenSize) const {
    Hasher hash;
    hash.Value(screenSize);
    // Nodes refer to pictures by name, so a change behind an unchanged name shows up through the
    // registry's version.
    hash.Value(pictures_.Registry().Version());
    hash.Value(scene);
    if (scene != nullptr) {
        hash.Value(scene->camera.position);
        hash.Value(scene->camera.rotation);
        hash.Value(scene->camera.orthographicSize);
        HashNode(scene->root, hash);
    }
    return hash.h;
}

bool SceneRenderer::NeedsDraw(const Scene* scene, Vec2 screenSize) {
    const uint64_t signature = Signature(scene, screenSize);
    // invalid_ starts true, so the first call asks for a draw. Later it covers lost window
    // contents, where the scene's hash is unchanged.
    if (!invalid_ && signature == drawnSignature_) return false;
    invalid_ = false;
    drawnSignature_ = signature;
    return true;
}

// The renderer is borrowed and must outlive this object, whose label and picture textures are used
// with it.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontSet& fonts, const Pictures& pictures)
    : renderer_(renderer), labels_(renderer, fonts, pictures), pictures_(renderer, pictures) {}

// Inherit resolves to the nearest ancestor that names a space, or World at the top. A node without
// image or label is not listed, but its children are still visited.
void SceneRenderer::Collect(const Node& node, Space inherited) {
    if (!node.active) return;
    const Space space = node.space == Space::Inherit ? inherited : node.space;
    if (node.image || node.label)
        items_.push_back({&node, space, node.sortingOrder, items_.size()});
    for (const auto& child : node.Children())
        Collect(*child, space);
}

void SceneRenderer::Draw(const Scene* scene, Vec2 screenSize) {
    const SDL_Color bg = ToSdl(BACKGROUND);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    ++frame_;
    // The background is already cleared here, so a missing scene or an empty window leaves just
    // that.
    if (!scene || screenSize.x <= 0 || screenSize.y <= 0) return;

    items_.clear();
    // Only what is active in the hierarchy is drawn: an inactive node hides its subtree.
    Collect(scene->root, Space::World);
    // Stability keeps equal orders in pre-order, so a child with its parent's order is drawn over
    // the parent.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });

    for (const Item& item : items_) {
        if (item.node->image) DrawImage(*scene, *item.node, item.space, screenSize);
        if (item.node->label) DrawLabel(*scene, *item.node, item.space, screenSize);
    }
    // Evicts after the loop, when this frame's labels have been requested with the same frame
    // number.
    labels_.Evict(frame_);
}

void SceneRenderer::DrawQuad(const Scene& scene, const Node& node, Space space, Vec2 screenSize,
                             SDL_Texture* texture, float x0, float y0, float x1, float y1,
                             SDL_Color color) {
    // Corners run top-left, top-right, bottom-right, bottom-left in the node's y-up frame, paired
    // with v-down texture coordinates. DrawAxisAligned and INDICES both rely on this order.
    const Vec3 corners[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = SpaceToScreen(scene, space, node.LocalToWorld(corners[i]), screenSize);
        vertices[i].position = {p.x, p.y};
        vertices[i].color = color;
        vertices[i].tex_coord = uv[i];
    }
    if (DrawAxisAligned(texture, vertices, color)) return;
    static constexpr int INDICES[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, INDICES, 6);
}

bool SceneRenderer::DrawAxisAligned(SDL_Texture* texture, const SDL_Vertex (&v)[4],
                                    SDL_Color color) {
    // Upright or turned by 180 degrees (the turned board), the quad is a rectangle copied as
    // one: two triangles would sample the texture differently along their shared diagonal
    // (a visible seam in SDL's own renderer).
    constexpr float EPS = 0.01f;
    const auto same = [](float a, float b) { return std::abs(a - b) < EPS; };
    // Tests that the top and bottom edges are level and the sides vertical. A quarter turn fails
    // this and goes to the triangles.
    if (!same(v[0].position.y, v[1].position.y) || !same(v[1].position.x, v[2].position.x) ||
        !same(v[2].position.y, v[3].position.y) || !same(v[3].position.x, v[0].position.x))
        return false;
    const float left = std::min(v[0].position.x, v[1].position.x);
    const float top = std::min(v[0].position.y, v[3].position.y);
    const SDL_FRect rect{left, top, std::abs(v[1].position.x - v[0].position.x),
                         std::abs(v[3].position.y - v[0].position.y)};
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &rect);
        return true;
    }
    int flip = SDL_FLIP_NONE;
    // A half turn swaps both pairs of edges: with v[0] at (300, 200), v[1] at (100, 200) and v[3]
    // at (300, 50), the rectangle is 200 x 150 at (100, 50) with both flips set.
    if (v[1].position.x < v[0].position.x) flip |= SDL_FLIP_HORIZONTAL;
    if (v[3].position.y < v[0].position.y) flip |= SDL_FLIP_VERTICAL;
    // The modulation stays on the texture until it is set again, so even a white draw has to set
    // it.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &rect, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SceneRenderer::DrawImage(const Scene& scene, const Node& node, Space space, Vec2 screenSize) {
    const Image& image = *node.image;
    if (image.tint.a <= 0) return;
    // An empty picture name gives a null texture, which DrawQuad paints as a plain rectangle in
    // the tint.
    SDL_Texture* texture = image.picture.empty() ? nullptr : pictures_.Get(image.picture);
    const float hw = image.size.x / 2, hh = image.size.y / 2;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A material with "_Progress" draws a bar: a dim track, filled from the left to that fraction.
    if (node.material && node.material->floats.count("_Progress") != 0) {
        // A bar 80 wide at 0.25 fills x from -40 to -20. The whole texture is squeezed into the
        // filled part, not cropped.
        const float p = std::clamp(node.material->GetFloat("_Progress"), 0.0f, 1.0f);
        Color track = image.tint;
        track.a *= 0.3f;
        DrawQuad(scene, node, space, screenSize, texture, -hw, -hh, hw, hh, ToSdl(track));
        if (p > 0)
            DrawQuad(scene, node, space, screenSize, texture, -hw, -hh, -hw + 2 * hw * p, hh,
                     ToSdl(image.tint));
        return;
    }
    DrawQuad(scene, node, space, screenSize, texture, -hw, -hh, hw, hh, ToSdl(image.tint));
}

void SceneRenderer::DrawLabel(const Scene& scene, const Node& node, Space space, Vec2 screenSize) {
    const Label& label = *node.label;
    if (label.text.empty()) return;
    // Pixels per label unit where the label stands, so that text is rendered at its drawn size.
    const Vec2 origin = SpaceToScreen(scene, space, node.LocalToWorld({0, 0, 0}), screenSize);
    const float scaleX =
        Distance(origin, SpaceToScreen(scene, space, node.LocalToWorld({1, 0, 0}), screenSize));
    const float scaleY =
        Distance(origin, SpaceToScreen(scene, space, node.LocalToWorld({0, 1, 0}), screenSize));
    // The larger axis decides, so a label stretched one way keeps its detail there: 2 and 3 pixels
    // a unit give 3, quantised to about 2.95.
    const float scale = QuantizedScale(std::max(scaleX, scaleY));
    if (scale <= 0) return;
    const LabelTextures::Entry& entry = labels_.Get(label, scale, frame_);
    if (!entry.texture) return;
    // Layout coordinates run from the box's top-left corner with y down; the node's frame has
    // its origin at the box centre with y up.
    const float hw = label.size.x / 2, hh = label.size.y / 2;
    // In a 100 x 40 box, an entry with left 10, top 5, right 60, bottom 25 becomes x -40..10 and y
    // -5..15. White leaves the texture's own colours unchanged.
    DrawQuad(scene, node, space, screenSize, entry.texture.get(), entry.left - hw,
             hh - entry.bottom, entry.right - hw, hh - entry.top, SDL_Color{255, 255, 255, 255});
}

}  // namespace stackmate::platform::sdl
