/*
 * Parses JSON text into a tree of JsonValue by recursive descent. ParseJson puts a Reader over the
 * text, and Document reads one value and insists that only blanks follow it. Value picks a reader
 * by the next character, and Array and Object call Value again, one level deeper, for what they
 * hold. They share the cursor at_, which only moves forward, so a failure at any depth gives up
 * the whole parse instead of trying another reading.
 */
#include "online/json_reader.h"

#include <charconv>
#include <cstring>

#include "platform/number_text.h"

namespace stackmate::online {

namespace {

// Bounds the recursion, so that deeply nested input fails instead of exhausting the stack. The
// outermost value has depth 0; depth 64 is still read and 65 is refused.
constexpr int MAX_DEPTH = 64;

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<JsonValue> Document() {
        auto value = Value(0);
        Blank();
        if (!value || at_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    void Blank() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // Blanks are skipped even when c is not found, so a caller can go on to try another character.
    bool Take(char c) {
        Blank();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // substr clamps at the end of the text, so a cut-off word does not match. The cursor moves
    // only on a match.
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<JsonValue> Value(int depth) {
        if (depth > MAX_DEPTH) return std::nullopt;
        Blank();
        if (at_ >= text_.size()) return std::nullopt;
        JsonValue v;
        const char c = text_[at_];
        // The cursor still stands on the bracket or quote; the reader called steps over it.
        if (c == '{') return Object(depth);
        if (c == '[') return Array(depth);
        if (c == '"') {
            auto s = String();
            if (!s) return std::nullopt;
            v.kind = JsonValue::STRING;
            v.text = std::move(*s);
            return v;
        }
        if (Word("true") || Word("false")) {
            v.kind = JsonValue::BOOLEAN;
            v.boolean = text_[at_ - 4] == 't';  // "true", not "alse"
            return v;
        }
        if (Word("null")) return v;
        // The number's characters, read whole (no floating-point charconv everywhere).
        size_t end = at_;
        // strchr also finds the zero that ends its set, so a zero character in the text has to be
        // ruled out separately.
        while (end < text_.size() && std::strchr("+-.0123456789eE", text_[end]) != nullptr &&
               text_[end] != '\0')
            ++end;
        const std::optional<double> number =
            platform::ParseWholeDouble(std::string_view(text_).substr(at_, end - at_));
        if (!number) return std::nullopt;
        v.number = *number;
        at_ = end;
        v.kind = JsonValue::NUMBER;
        return v;
    }

    std::optional<JsonValue> Array(int depth) {
        JsonValue v;
        v.kind = JsonValue::ARRAY;
        ++at_;
        // The empty array is settled here, because the loop below requires a value on its first
        // pass and after each comma.
        if (Take(']')) return v;
        do {
            auto item = Value(depth + 1);
            if (!item) return std::nullopt;
            v.items.push_back(std::move(*item));
        } while (Take(','));
        if (!Take(']')) return std::nullopt;
        return v;
    }

    std::optional<JsonValue> Object(int depth) {
        JsonValue v;
        v.kind = JsonValue::OBJECT;
        ++at_;
        if (Take('}')) return v;
        do {
            // String does not skip blanks itself. A key is required after each comma, so {"a":1,}
            // fails.
            Blank();
            auto key = String();
            if (!key || !Take(':')) return std::nullopt;
            auto member = Value(depth + 1);
            if (!member) return std::nullopt;
            // A repeated key keeps its last value: {"a":1,"a":2} gives 2.
            v.members[std::move(*key)] = std::move(*member);
        } while (Take(','));
        if (!Take('}')) return std::nullopt;
        return v;
    }

    // A string at `at_` (its quote included), escapes decoded to UTF-8.
    std::optional<std::string> String() {
        if (at_ >= text_.size() || text_[at_] != '"') return std::nullopt;
        ++at_;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char e = text_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    // All four characters must be hex digits: from_chars stops early at any other,
                    // and the end pointers then differ.
                    if (at_ + 4 > text_.size() ||
                        std::from_chars(text_.data() + at_, text_.data() + at_ + 4, cp, 16).ptr !=
                            text_.data() + at_ + 4)
                        return std::nullopt;
                    at_ += 4;
                    // The archive escapes only control characters: one code unit, no pairs.
                    if (cp < 0x80) {
                        out += static_cast<char>(cp);
                    } else if (cp < 0x800) {
                        // Two bytes carry 5 and 6 bits of the code: 00E9 becomes C3 A9.
                        out += static_cast<char>(0xC0 | (cp >> 6));
                        out += static_cast<char>(0x80 | (cp & 0x3F));
                    } else {
                        // Three bytes carry 4, 6 and 6 bits: 20AC becomes E2 82 AC.
                        out += static_cast<char>(0xE0 | (cp >> 12));
                        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (cp & 0x3F));
                    }
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // A view, so the caller's text must outlive the Reader; the strings in the result are copies.
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
    // A missing key yields one shared null value, so lookups can be chained without checks, and
    // reading never adds a member.
    static const JsonValue none;
    auto it = members.find(key);
    return it == members.end() ? none : it->second;
}

std::optional<JsonValue> ParseJson(std::string_view text) {
    return Reader(text).Document();
}

}  // namespace stackmate::online
