/*
 * Turns markup into styled items and lays these out as positioned text runs, sprites and link
 * boxes. Parser walks the markup once, collecting plain text in pending_ and flushing it as an
 * item before a style change, so that text keeps the style it was written under. LayoutBuilder
 * gathers fragments into a pending word, moves words onto the current line, and assigns
 * coordinates in Place only after the last line has ended, because vertical centring needs the
 * total height. Fragments point into the RichText, which must stay unchanged until the layout is
 * returned; the result holds copies.
 */
#include "platform/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/number_text.h"

namespace stackmate::platform {
namespace {

// ---------------------------------------------------------------- parsing

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

std::optional<float> ParseFloat(std::string_view s) {
    const std::optional<float> v = ParseWholeFloat(s);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// A number with an optional unit ("", "px", "em", "%"), e.g. "12", "0.4em", "120%".
struct Quantity {
    float value = 0;
    enum class Unit { Units, Em, Percent } unit = Unit::Units;
    char sign = 0;  // '+' or '-' when written relative
};

// Peels off the sign, then the unit, and only then parses the number, which must not be negative
// itself: "-0.4em" gives sign '-', unit Em and value 0.4, while "--5" is refused. The caller
// decides what the sign means.
std::optional<Quantity> ParseQuantity(std::string_view s) {
    s = Unquote(s);
    Quantity q;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        q.sign = s.front();
        s.remove_prefix(1);
    }
    if (s.size() > 2 && Lower(s.substr(s.size() - 2)) == "em") {
        q.unit = Quantity::Unit::Em;
        s.remove_suffix(2);
    } else if (s.size() > 2 && Lower(s.substr(s.size() - 2)) == "px") {
        s.remove_suffix(2);
    } else if (s.size() > 1 && s.back() == '%') {
        q.unit = Quantity::Unit::Percent;
        s.remove_suffix(1);
    }
    auto v = ParseFloat(s);
    if (!v || *v < 0) return std::nullopt;
    q.value = *v;
    return q;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; alpha stays `alpha` when not given.
std::optional<Color> ParseColor(std::string_view s, float alpha) {
    s = Unquote(s);
    if (!s.empty() && s.front() == '#') {
        s.remove_prefix(1);
        if (s.size() != 3 && s.size() != 4 && s.size() != 6 && s.size() != 8) return std::nullopt;
        const bool shortForm = s.size() <= 4;
        std::array<float, 4> ch{0, 0, 0, alpha};
        const size_t count = shortForm ? s.size() : s.size() / 2;
        for (size_t i = 0; i < count; ++i) {
            int v;
            if (shortForm) {
                const int d = HexDigit(s[i]);
                if (d < 0) return std::nullopt;
                // A single hex digit stands for itself doubled, and d * 17 equals d * 16 + d, so
                // "#F80" gives 255, 136, 0 just as "#FF8800" does.
                v = d * 17;
            } else {
                const int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                v = hi * 16 + lo;
            }
            ch[i] = v / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named NAMED[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x00FF00},
        {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0}};
    const std::string name = Lower(s);
    for (const Named& n : NAMED)
        if (name == n.name) return Color::FromRgb(n.rgb, alpha);
    return std::nullopt;
}

std::optional<TextAlign> ParseAlign(std::string_view s) {
    const std::string v = Lower(Unquote(s));
    if (v == "left") return TextAlign::Left;
    if (v == "center" || v == "centre") return TextAlign::Center;
    if (v == "right") return TextAlign::Right;
    return std::nullopt;
}

// Serves a single Run, because the result is moved out and the style is left as the markup ended.
// Each attribute with a value has its own stack of earlier values, so tags of different kinds may
// overlap: a size can be closed before a colour that was opened inside it.
class Parser {
  public:
    Parser(const TextStyle& base, TextAlign align) : base_(base), style_(base), align_(align) {}

    RichText Run(std::string_view markup) {
        size_t i = 0;
        while (i < markup.size()) {
            const char c = markup[i];
            if (c == '<') {
                // The search stops at another '<' or a line break, so a stray '<' cannot swallow a
                // tag that follows it. The stray one is added as text and scanning resumes at the
                // very next character.
                const size_t close = markup.find_first_of("<>\n", i + 1);
                if (close != std::string_view::npos && markup[close] == '>' &&
                    Tag(markup.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
                pending_ += '<';
            } else if (c == '\n') {
                Break();
            } else if (c == '\t') {
                pending_ += "    ";
            } else if (c != '\r') {
                // Carriage returns are dropped, so a CR LF pair yields a single line break.
                pending_ += c;
            }
            ++i;
        }
        Flush();
        return std::move(out_);
    }

  private:
    // Must run before style_ or align_ changes, since pending text takes their values here.
    // Merging with the last item joins text split by tags that had no effect: an "a", an empty
    // bold pair and a "b" end up as one item "ab".
    void Flush() {
        if (pending_.empty()) return;
        std::vector<RichItem>& items = out_.items;
        if (!items.empty() && items.back().kind == RichItem::Kind::Text &&
            items.back().style == style_ && items.back().align == align_) {
            items.back().text += pending_;
        } else {
            RichItem item;
            item.text = std::move(pending_);
            item.style = style_;
            item.align = align_;
            items.push_back(std::move(item));
        }
        pending_.clear();
    }

    void Push(RichItem::Kind kind, int sprite = -1) {
        Flush();
        RichItem item;
        item.kind = kind;
        item.sprite = sprite;
        item.style = style_;
        item.align = align_;
        out_.items.push_back(std::move(item));
    }

    void Break() { Push(RichItem::Kind::LineBreak); }

    // Applies a tag's content (between < and >); false when it is not a tag we know.
    bool Tag(std::string_view content) {
        if (content.empty()) return false;
        if (content.front() == '/') return CloseTag(Lower(Trim(content.substr(1))));
        if (content.front() == '#') {
            auto color = ParseColor(content, base_.color.a);
            if (!color) return false;
            SetColor(*color);
            return true;
        }
        const size_t eq = content.find('=');
        const std::string name = Lower(Trim(content.substr(0, eq)));
        if (eq == std::string_view::npos) {
            if (name == "br") {
                Break();
                return true;
            }
            if (const uint8_t flag = FlagOf(name)) {
                Flush();
                ++flagCounts_[FlagIndex(flag)];
                style_.flags |= flag;
                return true;
            }
            if (name == "link") {
                OpenLink("");
                return true;
            }
            return false;
        }
        const std::string_view value = content.substr(eq + 1);
        if (name == "size") {
            auto q = ParseQuantity(value);
            if (!q) return false;
            // Relative to the label's base size, not to the size in force. With a base of 24, 120%
            // gives 28.8, +4 gives 28 and -50% gives 24 - 12 = 12; -30 would give -6 and is
            // clamped to 0.
            float size = q->value;
            if (q->unit == Quantity::Unit::Em) size *= base_.size;
            if (q->unit == Quantity::Unit::Percent) size *= base_.size / 100.0f;
            if (q->sign == '+') size = base_.size + size;
            if (q->sign == '-') size = base_.size - size;
            size = std::clamp(size, 0.0f, MAX_TEXT_SIZE);
            Flush();
            sizes_.push_back(style_.size);
            style_.size = size;
            return true;
        }
        if (name == "color") {
            auto color = ParseColor(value, base_.color.a);
            if (!color) return false;
            SetColor(*color);
            return true;
        }
        if (name == "voffset") {
            auto q = ParseQuantity(value);
            if (!q) return false;
            // Here em and % refer to the size in force, unlike in the size tag: 0.5em inside size
            // 48 raises the text by 24. A '+' has the same effect as no sign.
            float offset = q->value;
            if (q->unit == Quantity::Unit::Em) offset *= style_.size;
            if (q->unit == Quantity::Unit::Percent) offset *= style_.size / 100.0f;
            if (q->sign == '-') offset = -offset;
            offset = std::clamp(offset, -MAX_TEXT_SIZE, MAX_TEXT_SIZE);
            Flush();
            voffsets_.push_back(style_.voffset);
            style_.voffset = offset;
            return true;
        }
        if (name == "align") {
            auto align = ParseAlign(value);
            if (!align) return false;
            Flush();
            aligns_.push_back(align_);
            align_ = *align;
            return true;
        }
        if (name == "sprite") {
            const std::string_view v = Unquote(value);
            int index = -1;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
            // The whole value must be a number: "3x" leaves end short of the value's end, an
            // overflow sets ec, and "-1" is parsed but refused, so each of them makes the tag show
            // as text.
            if (ec != std::errc() || end != v.data() + v.size() || index < 0) return false;
            Push(RichItem::Kind::Sprite, index);
            return true;
        }
        if (name == "link") {
            OpenLink(std::string(Unquote(value)));
            return true;
        }
        if (name == "font") return true;
        return false;
    }

    bool CloseTag(const std::string& name) {
        if (const uint8_t flag = FlagOf(name)) {
            // Flags nest by count: with bold opened twice, the first close lowers the count to 1
            // and keeps the flag, the second reaches 0 and clears it. A close without an open is
            // accepted and does nothing.
            int& count = flagCounts_[FlagIndex(flag)];
            if (count > 0 && --count == 0) {
                Flush();
                style_.flags &= static_cast<uint8_t>(~flag);
            }
            return true;
        }
        if (name == "size") return Pop(sizes_, style_.size);
        if (name == "color") return Pop(colors_, style_.color);
        if (name == "voffset") return Pop(voffsets_, style_.voffset);
        if (name == "link") return Pop(links_, style_.link);
        if (name == "align") return Pop(aligns_, align_);
        return name == "font";
    }

    // The new link's index goes into the style, so two links with equal ids stay separate items.
    // links_ keeps the enclosing link's index, which Pop brings back on closing.
    void OpenLink(std::string id) {
        out_.links.push_back(std::move(id));
        const int index = static_cast<int>(out_.links.size()) - 1;
        Flush();
        links_.push_back(style_.link);
        style_.link = index;
    }

    void SetColor(Color color) {
        Flush();
        colors_.push_back(style_.color);
        style_.color = color;
    }

    // Closing a tag with nothing open is accepted and changes nothing.
    template <class T>
    bool Pop(std::vector<T>& stack, T& field) {
        if (!stack.empty()) {
            Flush();
            field = stack.back();
            stack.pop_back();
        }
        return true;
    }

    static uint8_t FlagOf(const std::string& name) {
        if (name == "b") return BOLD;
        if (name == "i") return ITALIC;
        if (name == "u") return UNDERLINE;
        if (name == "s") return STRIKETHROUGH;
        return 0;
    }
    static int FlagIndex(uint8_t flag) {
        return flag == BOLD ? 0 : flag == ITALIC ? 1 : flag == UNDERLINE ? 2 : 3;
    }

    const TextStyle base_;
    TextStyle style_;
    TextAlign align_;
    std::vector<float> sizes_, voffsets_;
    std::vector<Color> colors_;
    std::vector<TextAlign> aligns_;
    std::vector<int> links_;
    std::array<int, 4> flagCounts_{};
    std::string pending_;
    RichText out_;
};

// ---------------------------------------------------------------- layout

size_t Utf8Length(std::string_view s, size_t at) {
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three. A stray continuation byte
    // counts as one, and the result never runs past the end of the text. `at` must be inside the
    // text; the result is then at least 1, so loops over characters always advance.
    const auto c = static_cast<unsigned char>(s[at]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - at);
}

struct Fragment {
    std::string text;
    const RichItem* item = nullptr;
    float width = 0;
    bool space = false;
    bool sprite = false;
};

// The line's last run of text: the fragments of one style that are drawn as one piece. Its width
// is measured whole, because the widths of its words measured apart add up to less than the
// drawn width (each measurement rounds away the sub-pixel part of the advances).
struct TextRun {
    std::string text;
    const TextStyle* style = nullptr;
    float width = 0;
};

struct Line {
    std::vector<Fragment> fragments;
    TextRun run;
    float width = 0;  // up to the end of the last non-space fragment
    // Where the next fragment starts, trailing spaces included; the wrap tests use this, alignment
    // uses width.
    float cursor = 0;
    float ascent = 0, descent = 0;
    TextAlign align = TextAlign::Left;
    bool wrapped = false;  // continues the line before it
};

// A word can span several items, as when half of it is bold, so word_ survives from one AddText
// call to the next and is placed only at a space, a break point inside the word, a sprite, a line
// break or the end.
class LayoutBuilder {
  public:
    LayoutBuilder(Vec2 box, const TextMeasurer& measurer) : box_(box), m_(measurer) {}

    TextLayout Run(const RichText& text) {
        for (const RichItem& item : text.items) {
            // Remembered before the item is handled, so that an empty line ended by a break takes
            // its height from that break's style.
            lastStyle_ = &item.style;
            switch (item.kind) {
                case RichItem::Kind::Text:
                    AddText(item);
                    break;
                case RichItem::Kind::Sprite:
                    FlushWord();
                    word_.push_back({"", &item, item.style.size, false, true});
                    FlushWord();
                    break;
                case RichItem::Kind::LineBreak:
                    FlushWord();
                    if (line_.fragments.empty()) line_.align = item.align;
                    EndLine(false);
                    break;
            }
        }
        FlushWord();
        // The last line is always ended, so empty text makes one line and "a" followed by a break
        // makes two.
        EndLine(false);
        return Place();
    }

  private:
    bool Wraps() const { return box_.x > 0; }

    void AddText(const RichItem& item) {
        const std::string& s = item.text;
        size_t i = 0;
        while (i < s.size()) {
            const bool space = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && (s[j] == ' ') == space)
                ++j;
            std::string chunk = s.substr(i, j - i);
            if (space) {
                FlushWord();
                // Spaces at the start of a wrapped line are dropped, while those opening the text
                // or following an explicit break are kept.
                if (!(line_.wrapped && line_.fragments.empty()))
                    Append({std::move(chunk), &item, 0, true, false});
            } else {
                // "General-lieutenant" becomes "General-" and "lieutenant": flushing after the
                // hyphen lets the second part move to the next line alone. The final piece stays
                // in word_, since the next item may continue it.
                size_t from = 0;
                for (size_t k = 1; k + 1 < chunk.size(); ++k)
                    if (CanBreakAfter(chunk, k)) {
                        word_.push_back({chunk.substr(from, k + 1 - from), &item, 0, false, false});
                        FlushWord();
                        from = k + 1;
                    }
                word_.push_back({chunk.substr(from), &item, 0, false, false});
            }
            i = j;
        }
    }

    // The width `f` adds to a line whose last run is `run`, which it then ends.
    float Extend(TextRun& run, const Fragment& f) const {
        if (f.sprite) {
            run = TextRun{};
            return f.width;
        }
        const TextStyle& style = f.item->style;
        if (run.style == nullptr || !(*run.style == style)) run = TextRun{"", &style, 0};
        // Measuring the run before and after the addition gives the fragment's share: if "ab" is
        // 20.4 wide and "ab cd" is 51, the added " cd" counts 30.6, and the shares sum to the
        // width of the whole run.
        run.text += f.text;
        const float before = run.width;
        run.width = m_.Width(run.text, style);
        return run.width - before;
    }

    // The width the pending word would add to the current line.
    float WordWidth() const {
        TextRun run = line_.run;
        float width = 0;
        for (const Fragment& f : word_)
            width += Extend(run, f);
        return width;
    }

    void FlushWord() {
        if (word_.empty()) return;
        float width = WordWidth();
        // Ends the line only when it holds more than spaces, so no blank line is left above an
        // overlong word. The 1e-4 margin keeps rounding from wrapping a word that fits exactly.
        if (Wraps() && HasContent() && line_.cursor + width > box_.x + 1e-4f) {
            EndLine(true);
            // Measured again, because the new line has an empty run and the earlier width was
            // relative to the old one.
            width = WordWidth();
        }
        if (Wraps() && width > box_.x + 1e-4f) {
            for (Fragment& f : word_)
                PlaceBroken(std::move(f));
        } else {
            for (Fragment& f : word_)
                Append(std::move(f));
        }
        word_.clear();
    }

    // Places a fragment of a word too wide for the box, breaking it between characters.
    void PlaceBroken(Fragment f) {
        const auto added = [this](const Fragment& piece) {
            TextRun run = line_.run;
            return Extend(run, piece);
        };
        if (f.sprite || line_.cursor + added(f) <= box_.x + 1e-4f) {
            if (f.sprite && HasContent() && line_.cursor + f.width > box_.x + 1e-4f) EndLine(true);
            Append(std::move(f));
            return;
        }
        const std::string& s = f.text;
        size_t start = 0;
        // With a box 100 wide and characters of 30, "abcdefgh" is placed as "abc", "def" and "gh",
        // as a fourth character would reach 120. When nothing fits on a line with content, the
        // same start is tried again on a fresh line, where one character is placed even if it is
        // too wide, so the loop always ends.
        while (start < s.size()) {
            size_t end = start, fits = start;
            while (end < s.size()) {
                end += Utf8Length(s, end);
                if (line_.cursor + added({s.substr(start, end - start), f.item}) > box_.x + 1e-4f)
                    break;
                fits = end;
            }
            if (fits == start) {
                if (HasContent()) {
                    EndLine(true);
                    continue;
                }
                fits = start + Utf8Length(s, start);  // one character always goes on a line
            }
            Append({s.substr(start, fits - start), f.item, 0, false, false});
            start = fits;
            if (start < s.size()) EndLine(true);
        }
    }

    bool HasContent() const {
        for (const Fragment& f : line_.fragments)
            if (!f.space) return true;
        return false;
    }

    // Every fragment placed passes through here, which keeps the cursor, run and line height in
    // step. The first fragment decides the line's alignment; a change of alignment further along
    // takes effect from the next line.
    void Append(Fragment f) {
        if (line_.fragments.empty()) line_.align = f.item->align;
        const float size = f.item->style.size;
        line_.ascent = std::max(line_.ascent, m_.Ascent(size));
        line_.descent = std::max(line_.descent, m_.Descent(size));
        f.width = Extend(line_.run, f);
        line_.cursor += f.width;
        if (!f.space) line_.width = line_.cursor;
        line_.fragments.push_back(std::move(f));
    }

    void EndLine(bool wrap) {
        // Trailing spaces go only at an automatic wrap. The line's width never counted them, so
        // alignment needs no correction.
        if (wrap)
            while (!line_.fragments.empty() && line_.fragments.back().space)
                line_.fragments.pop_back();
        if (line_.fragments.empty() || line_.ascent + line_.descent <= 0) {
            const float size = lastStyle_ ? lastStyle_->size : 0;
            line_.ascent = std::max(line_.ascent, m_.Ascent(size));
            line_.descent = std::max(line_.descent, m_.Descent(size));
        }
        lines_.push_back(std::move(line_));
        line_ = Line{};
        line_.wrapped = wrap;
    }

    TextLayout Place() {
        TextLayout out;
        out.lineCount = static_cast<int>(lines_.size());
        float total = 0;
        for (const Line& l : lines_)
            total += l.ascent + l.descent;
        // Text taller than the box starts above it: a box 40 high with 60 of text gives top -10
        // and bottom 50.
        float y = (box_.y - total) / 2;
        out.top = y;
        out.bottom = y + total;
        out.left = box_.x;
        out.right = 0;
        for (const Line& l : lines_) {
            const float baseline = y + l.ascent;
            float x = l.align == TextAlign::Center  ? (box_.x - l.width) / 2
                      : l.align == TextAlign::Right ? box_.x - l.width
                                                    : 0;
            out.left = std::min(out.left, x);
            out.right = std::max(out.right, x + l.width);
            for (const Fragment& f : l.fragments) {
                const TextStyle& style = f.item->style;
                if (f.sprite) {
                    // The picture is one em high and centred in the line box of its own size. With
                    // the default metrics and size 40 that box is 32 + 10 = 42, so the picture
                    // starts 1 below its top, which is 31 above the baseline when voffset is 0.
                    const float lineBox = m_.Ascent(style.size) + m_.Descent(style.size);
                    const float top = baseline - m_.Ascent(style.size) +
                                      (lineBox - style.size) / 2 - style.voffset;
                    out.sprites.push_back({f.item->sprite, style, x, top, style.size});
                } else if (!out.runs.empty() && out.runs.back().style == style &&
                           std::abs(out.runs.back().x + out.runs.back().width - x) < 1e-3f &&
                           out.runs.back().baseline == baseline - style.voffset) {
                    out.runs.back().text += f.text;
                    out.runs.back().width += f.width;
                } else {
                    out.runs.push_back({f.text, style, x, baseline - style.voffset, f.width});
                }
                if (style.link >= 0)
                    AddLinkBox(out, style.link, x, y, f.width, l.ascent + l.descent);
                x += f.width;
            }
            y += l.ascent + l.descent;
        }
        if (out.left > out.right) out.left = out.right = box_.x / 2;
        return out;
    }

    // Widens the last box while the link goes on along the same line, so style changes inside a
    // link do not split its box, but a wrap starts a new one. Comparing y exactly works because
    // all fragments of a line pass the same value.
    static void AddLinkBox(TextLayout& out, int link, float x, float y, float width, float height) {
        if (!out.links.empty()) {
            LinkBox& last = out.links.back();
            if (last.link == link && last.y == y && std::abs(last.x + last.width - x) < 1e-3f) {
                last.width += width;
                return;
            }
        }
        out.links.push_back({link, x, y, width, height});
    }

    Vec2 box_;
    const TextMeasurer& m_;
    std::vector<Line> lines_;
    Line line_;
    std::vector<Fragment> word_;
    const TextStyle* lastStyle_ = nullptr;
};

}  // namespace

bool CanBreakAfter(std::string_view word, size_t at) {
    if (at == 0 || at + 1 >= word.size()) return false;
    const auto next = static_cast<unsigned char>(word[at + 1]);
    return word[at] == '-' || (word[at] == '/' && word[at - 1] != '/' && std::isalpha(next));
}

RichText ParseRichText(std::string_view markup, const TextStyle& base, TextAlign align) {
    return Parser(base, align).Run(markup);
}

TextLayout LayOutRichText(const RichText& text, Vec2 box, const TextMeasurer& measurer) {
    return LayoutBuilder(box, measurer).Run(text);
}

int FindLink(const TextLayout& layout, Vec2 point) {
    // Right and bottom edges are excluded, so a point on the border between two boxes that touch
    // belongs to just one of them.
    for (const LinkBox& box : layout.links)
        if (point.x >= box.x && point.x < box.x + box.width && point.y >= box.y &&
            point.y < box.y + box.height)
            return box.link;
    return -1;
}

std::string SpritePictureId(std::string_view pictureSet, int index) {
    std::string id(pictureSet);
    id += '/';
    id += std::to_string(index);
    return id;
}

}  // namespace stackmate::platform

namespace stackmate::platform {

std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough for UTF-8, since the bytes of multi-byte characters are 0x80 or
    // above and cannot equal '<' or '>'. Each replacement takes three bytes, so the result may
    // outgrow the reservation.
    for (char c : text) {
        if (c == '<')
            out += "\xE2\x80\xB9";
        else if (c == '>')
            out += "\xE2\x80\xBA";
        else
            out += c;
    }
    return out;
}

}  // namespace stackmate::platform
