/*
 * Turns RGBA bytes with straight alpha into a Cairo surface and streams the encoded PNG into the
 * caller's string. The string is cleared only once the pixels are in place, so an earlier failure
 * leaves its old content.
 */
#include "platform/native/png_encoding.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace stackmate::platform {
namespace {
struct SurfaceDelete {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
}  // namespace

bool EncodePng(const Picture& picture, std::string& png, std::string& error) {
    // The cast comes first so that the product is computed in size_t and not in int. A 2x3 picture
    // needs 24 bytes.
    if (picture.width < 1 || picture.height < 1 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        error = "not a picture";
        return false;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDelete> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height));
    // Cairo reports failure through an error surface and not a null pointer, so the status is
    // tested before the pixels are touched.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make a surface of " + std::to_string(picture.width) + "x" +
                std::to_string(picture.height);
        return false;
    }
    // Cairo keeps native-endian ARGB words with premultiplied colour.
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Cairo chooses the row length in bytes, so target rows step by stride and source rows by
    // width * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const uint8_t* src = &picture.rgba[static_cast<size_t>(y) * picture.width * 4];
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t a = src[x * 4 + 3];
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100. Alpha
            // 0 turns every colour into 0.
            const auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | premultiplied(src[x * 4]) << 16 |
                     premultiplied(src[x * 4 + 1]) << 8 | premultiplied(src[x * 4 + 2]);
        }
    }
    // Cairo must be told that the pixels were written directly before it reads the surface again.
    cairo_surface_mark_dirty(surface.get());
    png.clear();
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface.get(),
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes),
                                                       length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot encode the picture: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace stackmate::platform
