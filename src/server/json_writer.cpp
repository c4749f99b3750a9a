/*
 * Builds JSON by appending to one string, with a stack holding one flag for each open object or
 * array. Keys and values pass through Separate, which decides from the innermost flag whether a
 * comma is due. Balanced brackets and a value after each key are up to the caller.
 */
#include "server/json_writer.h"

#include <charconv>
#include <cmath>

namespace stackmate::server {

namespace {

void Escaped(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative and would
        // otherwise count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += HEX[byte >> 4];
            out += HEX[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // In [1,2] the first value finds false and sets it, and the second finds true and writes the
    // comma. Outside any bracket there is no flag and no comma.
    if (!hasElement_.empty()) {
        if (hasElement_.back()) out_ += ',';
        hasElement_.back() = true;
    }
}

JsonWriter& JsonWriter::Open(char bracket) {
    Separate();
    out_ += bracket;
    // Pushed only after Separate, which has to mark this bracket as an element of the enclosing
    // level.
    hasElement_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
    out_ += bracket;
    hasElement_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    Separate();
    Escaped(out_, key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    Separate();
    Escaped(out_, value);
    return *this;
}

JsonWriter& JsonWriter::Number(int64_t value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    Separate();
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    out_.append(buffer, end);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    Separate();
    out_ += "null";
    return *this;
}

std::string JsonError(std::string_view reason) {
    return JsonWriter().BeginObject().Key("error").String(reason).EndObject().Take();
}

}  // namespace stackmate::server
