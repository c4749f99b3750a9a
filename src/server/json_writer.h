#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stackmate::server {

// Writes JSON text as it goes: objects and arrays opened and closed, keys, and values (strings
// escaped; the server's texts are valid UTF-8 and pass as they are).
class JsonWriter {
  public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Number(int64_t value);
    // A real with two decimals.
    JsonWriter& Number(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    std::string Take() { return std::move(out_); }

  private:
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);
    // Before a value: the comma that separates it from the one before, unless it follows a key.
    void Separate();

    std::string out_;
    std::vector<bool> hasElement_;
    bool afterKey_ = false;
};

// {"error": reason}
std::string JsonError(std::string_view reason);

}  // namespace stackmate::server
