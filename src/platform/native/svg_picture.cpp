/*
 * Draws an SVG document, styled by an optional stylesheet, into a square picture of straight RGBA
 * bytes. RenderSvg parses the text with librsvg, draws it on a cairo surface and converts that
 * surface pixel by pixel. The deleters tie each library object to a unique_ptr, so an early return
 * releases what was made so far. `out` is replaced only after the last step; a failed call leaves
 * it as it was and puts the reason in `error`.
 */
#include "platform/svg_picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <memory>

namespace stackmate::platform {
namespace {

constexpr int MAX_SIZE = 8192;

struct GObjectDelete {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDelete {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDelete {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes a GError's message (and frees it), or `fallback` when there is none.
std::string TakeMessage(GError* e, const char* fallback) {
    if (e == nullptr) return fallback;
    std::string message = e->message != nullptr ? e->message : fallback;
    g_error_free(e);
    return message;
}

}  // namespace

bool RenderSvg(std::string_view svg, std::string_view stylesheet, int size, Picture& out,
               std::string& error) {
    if (size < 1 || size > MAX_SIZE) {
        error =
            "picture size " + std::to_string(size) + " is outside 1.." + std::to_string(MAX_SIZE);
        return false;
    }
    // One error slot serves three calls: each failure hands it to TakeMessage, which frees it, and
    // returns at once, so no call starts with it set.
    GError* e = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDelete> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &e));
    if (!handle) {
        error = "not an SVG document: " + TakeMessage(e, "unreadable");
        return false;
    }
    if (!stylesheet.empty() && !rsvg_handle_set_stylesheet(
                                   handle.get(), reinterpret_cast<const guint8*>(stylesheet.data()),
                                   stylesheet.size(), &e)) {
        error = "bad stylesheet: " + TakeMessage(e, "unreadable");
        return false;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDelete> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    std::unique_ptr<cairo_t, CairoDelete> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &e)) {
        error = "cannot draw the SVG document: " + TakeMessage(e, "unknown error");
        return false;
    }
    // Pending drawing must reach the surface's memory before its bytes are read directly.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    Picture picture;
    picture.width = picture.height = size;
    picture.rgba.resize(static_cast<size_t>(size) * size * 4);
    // Cairo keeps native-endian ARGB words with premultiplied colour; pictures are straight RGBA.
    for (int y = 0; y < size; ++y) {
        // The stride is in bytes and may exceed size * 4, so the row is found on the byte pointer
        // before the cast to words.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* dst = &picture.rgba[static_cast<size_t>(y) * size * 4];
        for (int x = 0; x < size; ++x) {
            const uint32_t argb = row[x];
            const uint32_t a = argb >> 24;
            // Undoes the premultiplication, rounding to nearest: with a = 128 and c = 64, (64 *
            // 255 + 64) / 128 = 128. A premultiplied colour never exceeds its alpha, so the result
            // stays within 255; alpha 0 gives black instead of a division by zero.
            const auto straight = [a](uint32_t c) {
                return static_cast<uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a);
            };
            dst[x * 4 + 0] = straight((argb >> 16) & 0xFF);
            dst[x * 4 + 1] = straight((argb >> 8) & 0xFF);
            dst[x * 4 + 2] = straight(argb & 0xFF);
            dst[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    out = std::move(picture);
    return true;
}

}  // namespace stackmate::platform
