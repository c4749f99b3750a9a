#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"

namespace stackmate::platform {

// Rich-text markup of labels, parsed into styled items and laid out into positioned runs.
//
// Tags: <b> <i> <u> <s>, <size=N> (label units; also N%, Nem, +N, -N relative to the label's
// size), <#RRGGBB[AA]> / <color=#RRGGBB[AA]> / <color=name>, <align=left|center|right> (from the
// line it opens, or the next line when it stands mid-line), <sprite=N> (one em wide picture
// pictureSet + "/" + N), <voffset=X> (X in label units or em, raising the text), <link=ID>, <br>,
// <font=...> (accepted; one family is drawn). Each opening tag has its closing </tag>. Values may
// be quoted. A tag that is unknown or malformed is shown as literal text. Sizes and offsets are
// held within 0 .. MAX_TEXT_SIZE (offsets -MAX_TEXT_SIZE .. MAX_TEXT_SIZE), so that no markup
// lays text out beyond any finite extent.

inline constexpr float MAX_TEXT_SIZE = 4096;

enum TextFlags : uint8_t { BOLD = 1, ITALIC = 2, UNDERLINE = 4, STRIKETHROUGH = 8 };

struct TextStyle {
    float size = 24;  // font size (em) in label units
    Color color;
    uint8_t flags = 0;  // TextFlags
    float voffset = 0;  // raise above the baseline, label units
    int link = -1;      // index into RichText::links, -1 outside links
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct RichItem {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;  // Text: UTF-8 without line breaks
    int sprite = -1;   // Sprite: picture number in the label's picture set
    TextStyle style;
    TextAlign align = TextAlign::Left;  // alignment in force where the item starts
};

struct RichText {
    std::vector<RichItem> items;
    std::vector<std::string> links;  // link ids, in order of appearance
};

// Parses markup; never fails (what does not parse is text). Adjacent text of one style is merged.
RichText ParseRichText(std::string_view markup, const TextStyle& base, TextAlign align);

// Measures text for layout, in label units (the SDL backend measures with its fonts, tests with
// fixed advances).
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Advance width of `text` (no line breaks) in a style.
    virtual float Width(std::string_view text, const TextStyle& style) const = 0;
    // Distance from the top of a line to the baseline, and from the baseline to the bottom.
    virtual float Ascent(float size) const { return 0.8f * size; }
    virtual float Descent(float size) const { return 0.25f * size; }
};

// A run of text on one line. Positions are in label units from the box's top-left, y down.
struct GlyphRun {
    std::string text;
    TextStyle style;
    float x = 0;
    float baseline = 0;  // already raised by the style's voffset
    float width = 0;
};

struct PlacedSprite {
    int sprite = -1;
    TextStyle style;
    float x = 0, y = 0;  // top-left
    float size = 0;      // width and height (one em)
};

struct LinkBox {
    int link = -1;
    float x = 0, y = 0, width = 0, height = 0;
};

struct TextLayout {
    std::vector<GlyphRun> runs;
    std::vector<PlacedSprite> sprites;
    std::vector<LinkBox> links;
    // Bounds of the laid-out content (may reach outside the box when the text overflows).
    float left = 0, top = 0, right = 0, bottom = 0;
    int lineCount = 0;
};

// Whether a line may end after character `at` of a word with no space in it: after a hyphen
// inside it (General-/lieutenant) or a slash of a path before a letter (example.org/community,
// not https:/ /).
bool CanBreakAfter(std::string_view word, size_t at);

// Wraps words to `box` width (a word wider than the box is broken between characters), aligns
// each line horizontally and centres the block vertically in the box.
TextLayout LayOutRichText(const RichText& text, Vec2 box, const TextMeasurer& measurer);

// The link under a point of the box (label units from the top-left), -1 when none.
int FindLink(const TextLayout& layout, Vec2 point);

// The picture id of sprite `index` of a picture set: pictureSet + "/" + index.
std::string SpritePictureId(std::string_view pictureSet, int index);

}  // namespace stackmate::platform

namespace stackmate::platform {

// Text from outside (a network peer's name or message) made safe for a rich-text label: the
// markup characters < and > become the look-alike quotation marks U+2039 and U+203A, so no
// tag can be formed from it.
std::string EscapeRichText(std::string_view text);

}  // namespace stackmate::platform
