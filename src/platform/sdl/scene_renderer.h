#pragma once

#include <vector>

#include "platform/pictures.h"
#include "platform/scene.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/label_textures.h"
#include "platform/sdl/picture_textures.h"
#include "platform/sdl/sdl_handles.h"

namespace stackmate::platform::sdl {

// Draws a scene's node tree: World nodes through the scene's camera, Screen nodes in canvas
// pixels; nodes active in the hierarchy only, by sortingOrder, ties in tree pre-order. A node's
// image (a picture, or a plain rectangle) is drawn before its label.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, FontSet& fonts, const Pictures& pictures);

    // Clears to the background colour and draws the scene (nothing but the background when null).
    void Draw(const Scene* scene, Vec2 screenSize);

    // Whether the scene looks different from what was drawn last (anything drawn, the camera,
    // the window size or a picture changed, or Invalidate was called). Drawing an unchanged
    // scene again is skipped by the main loop.
    bool NeedsDraw(const Scene* scene, Vec2 screenSize);
    void Invalidate() { invalid_ = true; }

    static constexpr Color BACKGROUND = {0.094f, 0.102f, 0.118f, 1};

  private:
    struct Item {
        const Node* node;
        Space space;
        int order;
        size_t index;
    };
    void Collect(const Node& node, Space inherited);
    void DrawImage(const Scene& scene, const Node& node, Space space, Vec2 screenSize);
    void DrawLabel(const Scene& scene, const Node& node, Space space, Vec2 screenSize);
    // Draws the node-local rectangle [x0, x1] x [y0, y1] (y up) with texture coordinates
    // u0..u1 / v0..v1 (v down) in one colour.
    // Draws a quad that is an upright rectangle as one copy; false when it is not one.
    bool DrawAxisAligned(SDL_Texture* texture, const SDL_Vertex (&v)[4], SDL_Color color);
    void DrawQuad(const Scene& scene, const Node& node, Space space, Vec2 screenSize,
                  SDL_Texture* texture, float x0, float y0, float x1, float y1, SDL_Color color);

    uint64_t Signature(const Scene* scene, Vec2 screenSize) const;

    SDL_Renderer* renderer_;
    uint64_t drawnSignature_ = 0;
    bool invalid_ = true;
    LabelTextures labels_;
    PictureTextures pictures_;
    std::vector<Item> items_;
    uint64_t frame_ = 0;
};

}  // namespace stackmate::platform::sdl
