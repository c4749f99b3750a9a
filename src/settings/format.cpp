/*
 * Expands placeholders in a single left-to-right pass. Both public overloads reduce their
 * arguments to a pointer and a count for FormatArgs, which copies literal text and hands each
 * placeholder's body to Fill. Fill either renders the argument or returns nothing, and then the
 * placeholder is copied out unchanged, so a bad pattern shows up in the text instead of failing.
 */
#include "settings/format.h"

#include <charconv>
#include <optional>

#include "platform/number_text.h"

namespace stackmate {
namespace {

// Widest zero padding a placeholder may ask for; anything wider is treated as malformed.
constexpr int MAX_PADDING = 64;
// Leading zeros count towards the limit: "{000001}" is argument 1, while "{0000001}" has seven
// digits and stays literal.
constexpr size_t MAX_INDEX_DIGITS = 6;

// `digits` is a minimum width for the magnitude alone, so the sign goes in after the zeros: -5
// with 2 digits gives "-05", and 123 with 2 digits stays "123".
std::string IntegerText(long long value, int digits) {
    // The magnitude as unsigned so that the smallest long long is written correctly.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string text = std::to_string(magnitude);
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    if (value < 0) text.insert(0, 1, '-');
    return text;
}

// The whole text has to be one number, so trailing characters, spaces or a plus sign refuse it. A
// minus sign does parse, which leaves the range check to the caller.
std::optional<int> ParseNumber(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The text of the placeholder body "index[:format]", or nothing when it cannot be filled.
std::optional<std::string> Fill(std::string_view body, const FormatArg* args, size_t count) {
    size_t colon = body.find(':');
    // Without a colon the search gives npos, and substr then takes the whole body as the index.
    std::optional<int> index = ParseNumber(body.substr(0, colon), MAX_INDEX_DIGITS);
    // The cast turns a negative index into a huge one, so this one comparison refuses both "{-1}"
    // and an index past the end.
    if (!index || static_cast<size_t>(*index) >= count) return std::nullopt;
    const FormatArg& arg = args[*index];
    std::string_view format = colon == std::string_view::npos ? "" : body.substr(colon + 1);

    if (format.empty()) {
        if (auto* i = std::get_if<long long>(&arg)) return IntegerText(*i, 0);
        if (auto* d = std::get_if<double>(&arg)) return platform::ShortestText(*d);
        return std::get<std::string>(arg);
    }
    // From here on only integers can be filled: "{0:D2}" on a real or a text leaves the
    // placeholder as it is.
    if (format[0] != 'D' && format[0] != 'd') return std::nullopt;
    auto* integer = std::get_if<long long>(&arg);
    if (!integer) return std::nullopt;
    int digits = 0;
    if (format.size() > 1) {
        // Both limits apply: "D064" pads to 64, "D65" is over MAX_PADDING, and "D0064" has too
        // many digits.
        std::optional<int> padding = ParseNumber(format.substr(1), 3);
        if (!padding || *padding > MAX_PADDING) return std::nullopt;
        digits = *padding;
    }
    return IntegerText(*integer, digits);
}

std::string FormatArgs(std::string_view pattern, const FormatArg* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            // "}}" is one brace; a stray one stands as it is.
            out += '}';
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = pattern.find('}', i + 1);
        size_t nextOpen = pattern.find('{', i + 1);
        // npos is the largest size_t, so having no further '{' never counts as one before the
        // close. In "{a {0}" the second brace comes before the '}', so the first is literal and
        // "{0}" is still filled.
        if (close == std::string_view::npos || nextOpen < close) {
            // Unclosed: this brace is literal text and scanning goes on after it.
            out += '{';
            ++i;
            continue;
        }
        std::string_view body = pattern.substr(i + 1, close - i - 1);
        if (auto text = Fill(body, args, count)) {
            out += *text;
        } else {
            out.append(pattern.substr(i, close - i + 1));
        }
        // Scanning resumes in the pattern after the placeholder, so braces inside an argument's
        // text are not expanded in turn.
        i = close + 1;
    }
    return out;
}

}  // namespace

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return FormatArgs(pattern, args.begin(), args.size());
}

// An empty vector may give a null pointer here; with a count of 0, Fill refuses every index before
// it touches the arguments.
std::string Format(std::string_view pattern, const std::vector<FormatArg>& args) {
    return FormatArgs(pattern, args.data(), args.size());
}

}  // namespace stackmate
