/*
 * Turns reals into their shortest exact text and whole texts back into reals. The public functions
 * go through Shortest and ParseWhole, which use std::to_chars and std::from_chars where the
 * library has them for reals and otherwise pass on to the printf and strtod versions. Those
 * versions are compiled everywhere, and namespace portable reaches them directly. They follow the
 * process's numeric locale, so it must be the C one.
 */
#include "platform/number_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace stackmate::platform {
namespace {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define STACKMATE_REAL_CHARCONV 1
template <class Real>
std::string Shortest(Real value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("nan");
}

template <class Real>
std::optional<Real> ParseWhole(std::string_view text) {
    Real value{};
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use: "1.5x" converts but leaves ptr short
    // of the end and is refused.
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}
#endif

// printf and strtod in the C locale, shaped as charconv's plain form: the fewest significant
// digits that read back exactly, written in fixed or exponent notation, whichever is shorter
// (fixed on a tie).
template <class Real>
Real ReadBack(const char* text) {
    // A float must be read as a float: "1e-01" read by strtof equals 0.1f, while strtod's 0.1 does
    // not.
    if constexpr (sizeof(Real) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class Real>
std::string PortableShortest(Real value) {
    // NaN equals nothing, itself included, and "inf" has no 'e' for the search below to stop at,
    // so both leave here.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // This many digits always read back exactly, so the loop need not test the last count.
    constexpr int MOST_DIGITS = sizeof(Real) == sizeof(float) ? 9 : 17;
    char exponent[64];
    int digits = 1;
    for (; digits < MOST_DIGITS; ++digits) {
        std::snprintf(exponent, sizeof exponent, "%.*e", digits - 1, static_cast<double>(value));
        if (ReadBack<Real>(exponent) == value) break;
    }
    std::snprintf(exponent, sizeof exponent, "%.*e", digits - 1, static_cast<double>(value));
    // The decimal exponent of the leading digit decides how many decimals fixed needs.
    const char* e = exponent;
    while (*e != 'e')
        ++e;
    const int power = std::atoi(e + 1);
    // 1234.5 needs 5 digits and has power 3, so 5 - 1 - 3 = 1 decimal, and "1234.5" beats
    // "1.2345e+03". 100000 needs 1 digit, so decimals is 0, and "1e+05" beats "100000".
    const int decimals = std::max(0, digits - 1 - power);
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    const std::string fixedText(fixed), exponentText(exponent);
    return fixedText.size() <= exponentText.size() ? fixedText : exponentText;
}

template <class Real>
std::optional<Real> PortableParseWhole(std::string_view text) {
    if (text.empty() || text.size() > 400 || text.front() == '+') return std::nullopt;
    // from_chars takes no blanks, no '+' and no hexadecimal; strtod would.
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 'x' ||
            c == 'X')
            return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an ERANGE left by an earlier call
    // could refuse a good zero.
    errno = 0;
    Real value{};
    if constexpr (sizeof(Real) == sizeof(float))
        value = std::strtof(copy.c_str(), &end);
    else
        value = std::strtod(copy.c_str(), &end);
    // Out of range: too large, or too small to be anything but zero (a subnormal value reads).
    const bool outOfRange = errno == ERANGE && (std::isinf(value) || value == 0);
    // A null byte inside the text is refused too, as strtod stops there. "inf" sets no ERANGE and
    // reads as infinity, while "1e999" is refused.
    if (end != copy.c_str() + copy.size() || outOfRange) return std::nullopt;
    return value;
}

#ifndef STACKMATE_REAL_CHARCONV
template <class Real>
std::string Shortest(Real value) {
    return PortableShortest(value);
}
template <class Real>
std::optional<Real> ParseWhole(std::string_view text) {
    return PortableParseWhole<Real>(text);
}
#endif

}  // namespace

std::string ShortestText(double value) {
    return Shortest(value);
}
std::string ShortestText(float value) {
    return Shortest(value);
}
std::optional<double> ParseWholeDouble(std::string_view text) {
    return ParseWhole<double>(text);
}
std::optional<float> ParseWholeFloat(std::string_view text) {
    return ParseWhole<float>(text);
}

namespace portable {
std::string ShortestText(double value) {
    return PortableShortest(value);
}
std::string ShortestText(float value) {
    return PortableShortest(value);
}
std::optional<double> ParseWholeDouble(std::string_view text) {
    return PortableParseWhole<double>(text);
}
std::optional<float> ParseWholeFloat(std::string_view text) {
    return PortableParseWhole<float>(text);
}
}  // namespace portable

}  // namespace stackmate::platform
