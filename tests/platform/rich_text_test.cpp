#include "platform/rich_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace stackmate::platform {
namespace {

// Every character (code point) advances half the font size; bold ones 0.6 of it.
class FixedMeasurer : public TextMeasurer {
  public:
    float Width(std::string_view text, const TextStyle& style) const override {
        float chars = 0;
        for (const char c : text)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return chars * style.size * ((style.flags & BOLD) ? 0.6f : 0.5f);
    }
};

TextStyle Base(float size = 10) {
    TextStyle style;
    style.size = size;
    return style;
}

TextLayout Lay(std::string_view markup, Vec2 box, TextAlign align = TextAlign::Left) {
    return LayOutRichText(ParseRichText(markup, Base(), align), box, FixedMeasurer());
}

std::string PlainText(const RichText& text) {
    std::string out;
    for (const RichItem& item : text.items)
        out += item.kind == RichItem::Kind::LineBreak ? "\n" : item.text;
    return out;
}

TEST(RichTextTest, NestedBoldAndColourOpenAndCloseIndependently) {
    const RichText text = ParseRichText("a<b>b<#FF0000>c</color>d</b><color=#00FF0080>e</color>",
                                        Base(), TextAlign::Left);
    ASSERT_EQ(text.items.size(), 5u);
    const Color red = Color::FromRgb(0xFF0000), halfGreen{0, 1, 0, 128 / 255.0f};
    const struct {
        const char* text;
        uint8_t flags;
        Color color;
    } expected[] = {
        {"a", 0, {}}, {"b", BOLD, {}}, {"c", BOLD, red}, {"d", BOLD, {}}, {"e", 0, halfGreen}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text.items[i].text, expected[i].text);
        EXPECT_EQ(text.items[i].style.flags, expected[i].flags);
        EXPECT_EQ(text.items[i].style.color, expected[i].color);
    }
}

TEST(RichTextTest, SizesInUnitsPercentEmAndRelative) {
    const RichText text = ParseRichText(
        "<size=12>a</size><size=150%>b</size><size=2em>c</size><size=+4>d<size=\"-3\">e", Base(20),
        TextAlign::Left);
    const float sizes[] = {12, 30, 40, 24, 17};
    ASSERT_EQ(text.items.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(text.items[i].style.size, sizes[i]) << text.items[i].text;

    // Sizes and offsets of any magnitude are held within the limit, so that a layout stays
    // finite (a size of 7.7e37 once laid text out at infinity).
    const RichText huge = ParseRichText(
        "<size=77777777777777777777777777777777777777>a</size><size=-99999>b</size>"
        "<voffset=-1e30em>c",
        Base(20), TextAlign::Left);
    ASSERT_EQ(huge.items.size(), 3u);
    EXPECT_FLOAT_EQ(huge.items[0].style.size, MAX_TEXT_SIZE);
    EXPECT_FLOAT_EQ(huge.items[1].style.size, 0);
    EXPECT_FLOAT_EQ(huge.items[2].style.voffset, -MAX_TEXT_SIZE);
    const TextLayout layout = LayOutRichText(huge, {100, 100}, FixedMeasurer());
    EXPECT_TRUE(std::isfinite(layout.left) && std::isfinite(layout.right) &&
                std::isfinite(layout.top) && std::isfinite(layout.bottom));
}

TEST(RichTextTest, UnknownOrBrokenTagsStayLiteral) {
    const struct {
        const char* markup;
        const char* shown;
    } cases[] = {
        {"1 < 2", "1 < 2"},
        {"x<", "x<"},
        {"<b", "<b"},
        {"<unknown>x", "<unknown>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"<#12>x", "<#12>x"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<sprite=-1>", "<sprite=-1>"},
        {"<align=middle>x", "<align=middle>x"},
        {"<>", "<>"},
        {"a <b <b>c</b>", "a <b c"},  // a stray "<" before a real tag
        {"</b>x</size>", "x"},        // closing what is not open changes nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainText(ParseRichText(c.markup, Base(), TextAlign::Left)), c.shown) << c.markup;

    // The tag after a stray "<" still applies.
    const RichText text = ParseRichText("a <b <b>c</b>", Base(), TextAlign::Left);
    EXPECT_EQ(text.items.back().text, "c");
    EXPECT_EQ(text.items.back().style.flags, BOLD);
}

TEST(RichTextTest, SpriteIsOneEmWideInlineWithVoffset) {
    // Size 10: a plain character is 5 wide, a sprite 10.
    const TextLayout layout = Lay("ab<sprite=3>c<voffset=0.5em>d</voffset>", {200, 40});
    ASSERT_EQ(layout.sprites.size(), 1u);
    EXPECT_EQ(layout.sprites[0].sprite, 3);
    EXPECT_FLOAT_EQ(layout.sprites[0].x, 10);
    EXPECT_FLOAT_EQ(layout.sprites[0].size, 10);
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].text, "ab");
    EXPECT_EQ(layout.runs[1].text, "c");
    EXPECT_FLOAT_EQ(layout.runs[1].x, 20);
    EXPECT_EQ(layout.runs[2].text, "d");
    EXPECT_FLOAT_EQ(layout.runs[2].baseline, layout.runs[1].baseline - 5);
    EXPECT_EQ(SpritePictureId("Pieces_0", 3), "Pieces_0/3");
}

TEST(RichTextTest, WrapsWordsAndBreaksWordsWiderThanTheBox) {
    // Characters are 5 wide; the box holds 8.
    TextLayout layout = Lay("aaa bbb ccc", {40, 100});
    ASSERT_EQ(layout.lineCount, 2);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].text, "aaa bbb");  // the space at the wrap is dropped
    EXPECT_EQ(layout.runs[1].text, "ccc");
    EXPECT_FLOAT_EQ(layout.runs[1].x, 0);
    EXPECT_GT(layout.runs[1].baseline, layout.runs[0].baseline);

    // A word that crosses a style change is still one word.
    layout = Lay("aaaaa bb<b>c</b>", {40, 100});
    ASSERT_EQ(layout.lineCount, 2);
    EXPECT_EQ(layout.runs[1].text, "bb");
    EXPECT_FLOAT_EQ(layout.runs[1].x, 0);

    layout = Lay("abcdefghij", {20, 100});
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].text, "abcd");
    EXPECT_EQ(layout.runs[1].text, "efgh");
    EXPECT_EQ(layout.runs[2].text, "ij");

    // A line may end after a hyphen inside a word, not after a leading one.
    layout = Lay("General-lieutenant", {60, 100});
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].text, "General-");
    EXPECT_EQ(layout.runs[1].text, "lieutenant");
    EXPECT_EQ(Lay("ab-cd", {40, 100}).runs.size(), 1u);
    EXPECT_EQ(Lay("-20 -", {40, 100}).runs[0].text, "-20 -");
    // And after a slash before a letter (an address), not inside a square's tier (D4/2).
    layout = Lay("https://example.org/community", {110, 100});
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].text, "https://example.org/");
    EXPECT_EQ(Lay("D4/2 D4/2", {30, 100}).runs[1].text, "D4/2");

    // Line breaks make lines of their own, empty ones included.
    EXPECT_EQ(Lay("a\n\nb", {40, 100}).lineCount, 3);
}

// As a font measures with hinting: whole pixels of the summed advances (10.4 each), so words
// measured apart add up to less than the line they make.
class RoundingMeasurer : public TextMeasurer {
  public:
    float Width(std::string_view text, const TextStyle&) const override {
        return std::floor(10.4f * static_cast<float>(text.size()));
    }
};

TEST(RichTextTest, LinesAreMeasuredWholeSoTheyFitTheBoxAsDrawn) {
    // Apart: 41 + 10 + 41 + 10 + 41 = 143; drawn whole the line is 145 wide.
    const RichText text = ParseRichText("aaaa bbbb cccc", Base(), TextAlign::Left);
    TextLayout layout = LayOutRichText(text, {144, 100}, RoundingMeasurer());
    ASSERT_EQ(layout.lineCount, 2);
    EXPECT_EQ(layout.runs[0].text, "aaaa bbbb");
    EXPECT_FLOAT_EQ(layout.runs[0].width, 93);  // floor(10.4 * 9), as the run is drawn
    EXPECT_LE(layout.right, 144);

    layout = LayOutRichText(text, {145, 100}, RoundingMeasurer());
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_FLOAT_EQ(layout.right, 145);
}

TEST(RichTextTest, AlignsLinesAndCentresTheBlock) {
    // "ab" is 10 wide in a box 100 wide.
    const struct {
        const char* markup;
        TextAlign labelAlign;
        float x;
    } cases[] = {
        {"ab", TextAlign::Left, 0},
        {"ab", TextAlign::Center, 45},
        {"ab", TextAlign::Right, 90},
        {"<align=center>ab", TextAlign::Left, 45},
        {"<align=\"right\">ab</align>", TextAlign::Center, 90},
    };
    for (const auto& c : cases) {
        const TextLayout layout = Lay(c.markup, {100, 50}, c.labelAlign);
        ASSERT_EQ(layout.runs.size(), 1u) << c.markup;
        EXPECT_FLOAT_EQ(layout.runs[0].x, c.x) << c.markup;
    }

    // A tag in the middle of a line aligns the lines after it.
    const TextLayout layout = Lay("ab<align=right>cd\nef</align>\ngh", {100, 100});
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_FLOAT_EQ(layout.runs[0].x, 0);
    EXPECT_FLOAT_EQ(layout.runs[1].x, 90);
    EXPECT_FLOAT_EQ(layout.runs[2].x, 0);

    // One line of size 10 (ascent 8, descent 2.5) centred in a box 50 high.
    const TextLayout one = Lay("ab", {100, 50});
    EXPECT_FLOAT_EQ(one.top, 19.75f);
    EXPECT_FLOAT_EQ(one.runs[0].baseline, 27.75f);
}

TEST(RichTextTest, LinksAreFoundUnderThePoint) {
    const RichText text =
        ParseRichText("go <link=\"home\">home</link> now", Base(), TextAlign::Left);
    ASSERT_EQ(text.links.size(), 1u);
    EXPECT_EQ(text.links[0], "home");
    const TextLayout layout = LayOutRichText(text, {200, 20}, FixedMeasurer());
    const float middle = (layout.top + layout.bottom) / 2;
    EXPECT_EQ(FindLink(layout, {17, middle}), 0);  // "home" spans 15..35
    EXPECT_EQ(FindLink(layout, {5, middle}), -1);
    EXPECT_EQ(FindLink(layout, {40, middle}), -1);
}

}  // namespace
}  // namespace stackmate::platform
