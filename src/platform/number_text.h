#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stackmate::platform {

// Reals written and read in the C locale's plain form, as std::to_chars and std::from_chars
// do: the shortest text that reads back as the same value, and the whole of a text read as a
// number or nothing (no blanks, no leading '+', no hexadecimal). The same on every standard
// library, including those without floating-point charconv (the browser's).
std::string ShortestText(double value);
std::string ShortestText(float value);
std::optional<double> ParseWholeDouble(std::string_view text);
std::optional<float> ParseWholeFloat(std::string_view text);

// The same through printf and strtod in the C locale: what the functions above use on a
// library without floating-point charconv.
namespace portable {
std::string ShortestText(double value);
std::string ShortestText(float value);
std::optional<double> ParseWholeDouble(std::string_view text);
std::optional<float> ParseWholeFloat(std::string_view text);
}  // namespace portable

}  // namespace stackmate::platform
