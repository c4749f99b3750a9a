/*
 * Checks label texts in two ways, by measuring and by composing. The label's markup is parsed into
 * styled items, whose words are measured one by one against the box's width. The walk over the
 * node tree then composes each shown screen-space label and compares the drawn edges with its box.
 * Both checks allow the same rounding margin.
 */
#include "label_fit.h"

#include <gtest/gtest.h>

#include "platform/pictures.h"
#include "platform/rich_text.h"
#include "platform/sdl/label_textures.h"

namespace stackmate::platform::sdl::test {
namespace {

// Glyph surfaces are whole pixels: an edge may round out by this much (canvas units).
constexpr float kRounding = 1.0f;

}  // namespace

std::string BrokenWords(FontSet& fonts, const Label& label, float scale) {
    TextStyle base;
    base.size = label.fontSize;
    const RichText text = ParseRichText(label.text, base, label.align);
    const FontMeasurer measurer(fonts, scale);
    std::string broken;
    for (const RichItem& item : text.items) {
        if (item.kind != RichItem::Kind::Text) continue;
        size_t start = 0;
        // Two spaces in a row give an empty word, which the inner loop skips.
        while (start < item.text.size()) {
            size_t end = item.text.find(' ', start);
            if (end == std::string::npos) end = item.text.size();
            // The pieces between the places a line may end inside the word.
            const std::string whole = item.text.substr(start, end - start);
            // A word that may break after its third character is measured as two pieces, 0 to 3
            // and 3 to the end, since each can stand on its own line.
            for (size_t from = 0; from < whole.size();) {
                size_t stop = from + 1;
                while (stop < whole.size() && !CanBreakAfter(whole, stop - 1))
                    ++stop;
                const std::string word = whole.substr(from, stop - from);
                if (measurer.Width(word, item.style) > label.size.x + kRounding)
                    broken += " \"" + word + "\"";
                from = stop;
            }
            start = end + 1;
        }
    }
    return broken;
}

void ExpectLabelsFit(FontSet& fonts, Node& root, float scale, const std::string& where) {
    LabelTextures textures(nullptr, fonts, Pictures::Shared());
    root.Visit([&](Node& node) {
        if (!node.label || node.label->text.empty() || !node.ActiveInHierarchy() ||
            node.EffectiveSpace() != Space::Screen)
            return;
        const Label& label = *node.label;
        LabelTextures::Entry drawn;
        // A label that Compose returns false for skips both checks.
        if (!textures.Compose(label, scale, drawn)) return;
        // Checked apart from the edges, because a word split between letters can still lie wholly
        // inside the box.
        EXPECT_EQ(BrokenWords(fonts, label, scale), "")
            << where << ", " << node.Name() << ": \"" << label.text << "\"";
        // Edges count from the box's own corner: a box 100 wide accepts a left edge down to -1 and
        // a right edge up to 101.
        const bool fits = drawn.left >= -kRounding && drawn.top >= -kRounding &&
                          drawn.right <= label.size.x + kRounding &&
                          drawn.bottom <= label.size.y + kRounding;
        EXPECT_TRUE(fits) << where << ": label " << node.Name() << " (" << label.size.x << "x"
                          << label.size.y << ") draws " << drawn.right - drawn.left << "x"
                          << drawn.bottom - drawn.top << " from (" << drawn.left << ", "
                          << drawn.top << "): \"" << label.text << "\"";
    });
}

}  // namespace stackmate::platform::sdl::test
