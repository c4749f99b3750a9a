#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stackmate::online {

// A JSON value as the server's archive writes them: null, a boolean, a number, a string, an
// array or an object. Readers ask for what they expect and get a default when it is not there.
struct JsonValue {
    enum Kind { NUL, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // The member `key` of an object (a null value when there is none).
    const JsonValue& operator[](const std::string& key) const;
    double Number(double fallback = 0) const { return kind == NUMBER ? number : fallback; }
    std::string Text() const { return kind == STRING ? text : std::string(); }
    bool Bool() const { return kind == BOOLEAN && boolean; }
    bool IsNull() const { return kind == NUL; }
};

// The value of the whole text; nothing when it is not JSON (or nests deeper than 64).
std::optional<JsonValue> ParseJson(std::string_view text);

}  // namespace stackmate::online
