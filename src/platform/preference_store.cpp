/*
 * Keeps typed preferences in memory and carries them to and from an escaped, line-based text file.
 * The constructor loads the file through LoadText; the setters and deletions then change memory
 * only, and Flush writes the whole of it back as ToText gives it. Loading is lenient: entries that
 * read well are kept even when the file is damaged. The damage is remembered, and Flush goes
 * through KeepDamagedFile first, so that the damaged file is not overwritten before a copy of it
 * exists.
 */
#include "platform/preference_store.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/data_folder.h"
#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/plain_text.h"

// File format, one entry a line, every line ending in a line feed:
//   stackmate-preferences 1
//   i <key> <int>
//   f <key> <real>          (shortest form that reads back to the same float, C locale)
//   s <key> <text>
//   end <number of entries>
// Keys and texts are escaped so that a field holds no blank or control character:
// "\\" backslash, "\s" blank, "\n" line feed, "\r" carriage return, "\t" tab, "\xHH" any other
// byte below 0x20 and 0x7F. Other bytes (UTF-8 text) are written as they are. The end line
// tells a complete file from one cut short at a line boundary.
namespace stackmate::platform {
namespace {

constexpr std::string_view kHeader = "stackmate-preferences 1";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Every blank and control byte is replaced, so a raw blank or line feed in the file can only be a
// separator: "last name" is written as "last\sname".
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte is negative and would pass the `< 0x20` test below;
        // as unsigned it is written unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ' ':
                out += "\\s";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += "\\x";
                    out += kHexDigits[byte >> 4];
                    out += kHexDigits[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses AppendEscaped. A raw blank or control byte, an unknown escape or a cut one gives
// nothing, so a damaged field is dropped whole instead of being half read.
std::optional<std::string> Unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == ' ' || c == 0x7F) return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
            case '\\':
                out += '\\';
                break;
            case 's':
                out += ' ';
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
            case 'x': {
                // Here i stands on the 'x'. In "\x1B" that is 1, the digits are at 2 and 3, and
                // the byte is 1 * 16 + 11 = 27; "\x1" ends too soon and is refused.
                if (i + 2 >= field.size()) return std::nullopt;
                const int high = HexValue(field[i + 1]), low = HexValue(field[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Reads an integer only when it fills the whole text and fits the type: "12a" is refused, and so
// is "2147483648" for a 32-bit int.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Splits "t key value" into its three fields (the key may be empty); false unless there are
// exactly three.
bool SplitEntry(std::string_view line, std::string_view& type, std::string_view& key,
                std::string_view& value) {
    const size_t first = line.find(' ');
    if (first == std::string_view::npos) return false;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos) return false;
    type = line.substr(0, first);
    // In "i volume 7" the blanks are at 1 and 8, so the key is the 8 - 1 - 1 = 6 bytes from 2.
    key = line.substr(first + 1, second - first - 1);
    value = line.substr(second + 1);
    // A further blank would mean a fourth field. An empty value passes, since an empty text is
    // written as nothing after the second blank.
    return value.find(' ') == std::string_view::npos;
}

}  // namespace

// An empty path gives a store that lives in memory only, and a missing file leaves the store empty
// without a log entry. A damaged file is set aside at once if possible; if not, damagedFileKept_
// is left unset and Flush tries again.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return;
    const std::optional<std::string> content = ReadWholeFile(file_);
    if (!content) {
        LogError("cannot read the preferences file " + file_.string());
        return;
    }
    if (LoadText(*content)) return;
    damaged_ = true;
    damagedFile_ = file_;
    std::string aside;
    if (std::string error;
        std::optional<std::filesystem::path> copy = SetFileAside(file_, false, error)) {
        damagedFile_ = *copy;
        damagedFileKept_ = true;
        aside = "; the damaged file is kept as " + copy->string();
    } else {
        aside = "; it is left as it is (" + error + ")";
    }
    LogError("the preferences file " + file_.string() + " is damaged; kept " +
             std::to_string(values_.size()) + " entries that read well" + aside);
}

// Returns true when the file may be replaced: it was not found damaged, a copy is already kept, or
// it no longer exists. Once a copy is made the flag stops later calls from making another.
bool PreferenceStore::KeepDamagedFile() {
    if (!damaged_ || damagedFileKept_) return true;
    std::error_code missing;
    if (!std::filesystem::exists(file_, missing)) return damagedFileKept_ = true;  // gone already
    std::string error;
    const std::optional<std::filesystem::path> copy = SetFileAside(file_, false, error);
    if (!copy) {
        LogError("the damaged preferences file " + file_.string() + " is not replaced: " + error);
        return false;
    }
    damagedFile_ = *copy;
    damagedFileKept_ = true;
    return true;
}

// Replaces the contents with what the text holds and returns whether the text was complete and
// free of bad lines. A bad line is counted and skipped, so the entries around it survive even when
// the result is false.
bool PreferenceStore::LoadText(std::string_view content) {
    values_.clear();
    std::string_view rest = SkipByteOrderMark(content);
    size_t badLines = 0, entries = 0, lineNumber = 0;
    bool sawHeader = false, sawEnd = false;
    std::optional<size_t> declaredCount;
    while (!rest.empty()) {
        const size_t lineEnd = rest.find('\n');
        ++lineNumber;
        // The unfinished line is not parsed, because it could read as a wrong value: "i score 123"
        // cut by one digit is still a valid "i score 12".
        if (lineEnd == std::string_view::npos) {  // cut off inside its last line
            ++badLines;
            break;
        }
        const std::string_view line = rest.substr(0, lineEnd);
        rest.remove_prefix(lineEnd + 1);
        // Any other first line is handled as an entry, so an unknown header makes the result false
        // while the entries below it are still read.
        if (lineNumber == 1 && line == kHeader) {
            sawHeader = true;
            continue;
        }
        if (sawEnd) {  // nothing may follow the end line
            ++badLines;
            continue;
        }
        std::string_view type, key, value;
        // Tested before SplitEntry, which would refuse "end 3" for having two fields only.
        if (line.starts_with("end ")) {
            sawEnd = true;
            declaredCount = ParseNumber<size_t>(line.substr(4));
            continue;
        }
        std::optional<std::string> name;
        if (!SplitEntry(line, type, key, value) || !(name = Unescape(key))) {
            ++badLines;
            continue;
        }
        // Stays empty for an unknown type letter as well as for a value that does not parse; both
        // make the line a bad one.
        std::optional<Value> parsed;
        if (type == "i") {
            if (auto number = ParseNumber<int>(value)) parsed = *number;
        } else if (type == "f") {
            if (auto number = ParseWholeFloat(value)) parsed = *number;
        } else if (type == "s") {
            if (auto text = Unescape(value)) parsed = std::move(*text);
        }
        if (!parsed) {
            ++badLines;
            continue;
        }
        // A repeated key keeps its last value, yet each of its lines counts towards the number on
        // the end line.
        values_.insert_or_assign(std::move(*name), std::move(*parsed));
        ++entries;
    }
    // An end count that did not parse leaves declaredCount empty, which equals no number, so the
    // text is reported as damaged.
    return badLines == 0 && sawHeader && sawEnd && declaredCount == entries;
}

std::string PreferenceStore::ToText() const {
    std::string out{kHeader};
    out += '\n';
    for (const auto& [key, value] : values_) {
        // The letter is picked by the variant's index, so Value's alternatives must stay in the
        // order int, float, string.
        out += "ifs"[value.index()];
        out += ' ';
        AppendEscaped(out, key);
        out += ' ';
        if (const int* number = std::get_if<int>(&value))
            out += std::to_string(*number);
        else if (const float* real = std::get_if<float>(&value))
            out += ShortestText(*real);
        else
            AppendEscaped(out, std::get<std::string>(value));
        out += '\n';
    }
    out += "end " + std::to_string(values_.size()) + "\n";
    return out;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

// The getters do not convert between types: a key last set by SetFloat gives GetInt's fallback,
// just as a missing key does.
int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    // Replaces the type along with the value when the key already held something else.
    values_.insert_or_assign(std::string(key), value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PreferenceStore::DeleteAll() {
    // The file keeps its entries until the next Flush, which then writes only the header and "end
    // 0".
    values_.clear();
}

// Returns false when the damaged file could not be kept or the write failed. The values stay in
// memory either way, so the call can be repeated.
bool PreferenceStore::Flush() {
    if (file_.empty()) return true;
    // A damaged file is replaced only once a copy of it is kept.
    if (!KeepDamagedFile()) return false;
    return WriteFileAtomically(file_, ToText());
}

std::filesystem::path PreferenceStore::DefaultFile() {
    return UserFolder("XDG_CONFIG_HOME", ".config") / "stackmate" / "preferences";
}

}  // namespace stackmate::platform
