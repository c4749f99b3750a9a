#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Helpers shared by the fuzz targets.
namespace stackmate::fuzz {

// The fuzzer's bytes as the text a reader is given.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with a finding: prints what broke and the text it broke on, then aborts so that
// libFuzzer writes the input out.
[[noreturn]] void Fail(const char* what, std::string_view detail = {});

// A message for a person: not empty, valid UTF-8, without control characters or byte-order
// marks (a byte of the file shown in it must have been escaped).
bool IsPrintableMessage(std::string_view message);

}  // namespace stackmate::fuzz

// Checks an invariant of a fuzz target; a false condition is a finding.
#define FUZZ_CHECK(condition, detail)                                    \
    do {                                                                 \
        if (!(condition)) ::stackmate::fuzz::Fail(#condition, (detail)); \
    } while (false)
