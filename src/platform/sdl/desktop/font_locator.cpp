/*
 * Resolves a font pattern to a file path by having fontconfig parse it, fill it in and match it,
 * with a configuration loaded and destroyed within each call.
 */
#include "platform/sdl/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace stackmate::platform::sdl {
namespace {
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;
}  // namespace

std::string FindFontFile(std::string_view pattern) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string result;
    // FcNameParse needs a terminated string, which a string_view does not promise.
    const std::string name(pattern);
    PatternHandle query(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (query) {
        FcConfigSubstitute(config, query.get(), FcMatchPattern);
        FcDefaultSubstitute(query.get());
        FcResult status = FcResultNoMatch;
        PatternHandle match(FcFontMatch(config, query.get(), &status));
        // Points into the matched pattern's own storage, so the path is copied before that pattern
        // is destroyed.
        FcChar8* file = nullptr;
        if (match && status == FcResultMatch &&
            FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch)
            result = reinterpret_cast<const char*>(file);
    }
    FcConfigDestroy(config);
    return result;
}

}  // namespace stackmate::platform::sdl
