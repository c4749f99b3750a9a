#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace stackmate {

// One argument of a composite format: an integer, a real or a text.
using FormatArg = std::variant<long long, double, std::string>;

// Fills the placeholders of `pattern` with `args`: "{0}" is argument 0 as it stands, "{0:D}" an
// integer, "{1:D2}" an integer zero-padded to two digits (the minus sign before the padding);
// "{{" and "}}" are literal braces. Reals are written in the C locale in their shortest form
// that reads back exactly. Text that cannot be filled (a stray brace, an unclosed placeholder,
// an unknown format, an index beyond the arguments) is kept literally; this never fails.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);
std::string Format(std::string_view pattern, const std::vector<FormatArg>& args);

}  // namespace stackmate
