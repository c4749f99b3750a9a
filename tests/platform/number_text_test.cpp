/*
 * Holds the portable number conversions to the behaviour of the standard charconv ones. Writing is
 * compared text for text with to_chars, on chosen values and on random ones; reading runs the same
 * table through the plain and the portable parsers. A last loop joins both directions, for floats.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace stackmate::platform {
namespace {

template <class Real>
std::string CharconvText(Real value) {
    // The shortest form of a double takes at most 24 characters. to_chars writes no terminating
    // zero, so the returned pointer marks the end.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The printf form writes exactly what charconv writes, so files read the same everywhere.
TEST(NumberTextTest, PortableShortestTextIsCharconvText) {
    // Among these are both zeros, the smallest subnormal (4.9e-324), numbers near the change from
    // fixed to scientific notation, and 1e23, which unlike 1e22 has no exact double.
    const double doubles[] = {0.0,     -0.0,    1.0,      0.1,    0.5,     -2.25, 1e5,
                              1e-5,    123456., 1234567., 1e16,   1e22,    1e23,  3.14159,
                              1.0 / 3, 1e300,   4.9e-324, 2e-308, 100.0,   0.001, 12345678.9,
                              -1e-7,   1e21,    1.5e-300, 9e15,   65536.0, 0.3,   2.5e10};
    for (double d : doubles)
        EXPECT_EQ(portable::ShortestText(d), CharconvText(d)) << d;
    const float floats[] = {0.0f,   1.0f, 0.1f,  -0.75f, 1e5f, 1e-5f,      16777216.f, 3.4e38f,
                            1e-45f, 0.2f, 60.0f, 1e7f,   1e8f, 1234.5678f, -80.0f};
    for (float f : floats)
        EXPECT_EQ(portable::ShortestText(f), CharconvText(f)) << f;
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        // A fraction between -1 and 1 is scaled by a power of two from -60 to 60, which spreads
        // the values over magnitudes up to about 1e18.
        const double d = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                    std::uniform_int_distribution<int>(-60, 60)(random));
        ASSERT_EQ(portable::ShortestText(d), CharconvText(d)) << d;
        const float f = static_cast<float>(d);
        ASSERT_EQ(portable::ShortestText(f), CharconvText(f)) << f;
    }
    EXPECT_EQ(portable::ShortestText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(portable::ShortestText(-std::numeric_limits<float>::infinity()), "-inf");
}

// Both forms read only what from_chars reads, whole.
TEST(NumberTextTest, ParseWholeTakesOnlyAPlainNumber) {
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // The refused texts fail in different ways: "+1" and " 1" do not start a number for
    // from_chars, "0x10" and "1e" leave characters unread after the 0 and the 1, and 1e400 is out
    // of range for a double.
    const Case cases[] = {{"1.5", true, 1.5},  {"-0.25", true, -0.25}, {"1e3", true, 1000},
                          {"7", true, 7},      {".5", true, 0.5},      {"", false, 0},
                          {"+1", false, 0},    {" 1", false, 0},       {"1 ", false, 0},
                          {"0x10", false, 0},  {"1.5x", false, 0},     {"abc", false, 0},
                          {"1e400", false, 0}, {"-", false, 0},        {"1e", false, 0}};
    for (const Case& c : cases) {
        for (const auto parse : {&ParseWholeDouble, &portable::ParseWholeDouble}) {
            const std::optional<double> read = parse(c.text);
            ASSERT_EQ(read.has_value(), c.read) << '"' << c.text << '"';
            if (c.read) {
                EXPECT_EQ(*read, c.value) << c.text;
            }
        }
        for (const auto parse : {&ParseWholeFloat, &portable::ParseWholeFloat}) {
            const std::optional<float> read = parse(c.text);
            ASSERT_EQ(read.has_value(), c.read) << '"' << c.text << '"';
            if (c.read) {
                // The accepted values are exact in a float too, so the cast loses nothing.
                EXPECT_EQ(*read, static_cast<float>(c.value)) << c.text;
            }
        }
    }
    // What one writes, the other reads back.
    for (const float f : {0.1f, -80.0f, 3.4e38f, 1e-45f})
        EXPECT_EQ(portable::ParseWholeFloat(portable::ShortestText(f)), f);
}

}  // namespace
}  // namespace stackmate::platform
