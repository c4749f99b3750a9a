/*
 * Runs Format over a table of patterns, arguments and exact results, then checks one call of its
 * initializer-list form.
 */
#include "settings/format.h"

#include <gtest/gtest.h>

#include <climits>

namespace stackmate {
namespace {

struct FormatCase {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(FormatTest, FillsPlaceholdersAndKeepsMalformedTextLiterally) {
    // D pads the digits and leaves the sign out of the count: -5 with D3 gives -005. LLONG_MIN is
    // a case of its own because its magnitude does not fit a long long. In {{{0}}} the outer pairs
    // are escapes for single braces, which leaves {3}.
    const FormatCase cases[] = {
        {"{0}/{1}/{2}", {7LL, 2.5, std::string("x")}, "7/2.5/x"},
        {"{1}{0}{1}", {1LL, 2LL}, "212"},
        {"{0:D}", {-42LL}, "-42"},
        {"{0:D2}", {5LL}, "05"},
        {"{0:D3}", {-5LL}, "-005"},
        {"{0:D2}", {123LL}, "123"},
        {"{0:d4}", {LLONG_MIN}, "-9223372036854775808"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1.0}, "1"},
        {"{0}", {1e21}, "1e+21"},
        {"{{0}} {{{0}}}", {3LL}, "{0} {3}"},
        // Nothing to fill: the text stands as it is.
        {"{1}", {1LL}, "{1}"},
        {"{0}", {}, "{0}"},
        {"a } b", {}, "a } b"},
        {"open {0", {1LL}, "open {0"},
        {"{ {0}", {1LL}, "{ 1"},
        {"{x}", {1LL}, "{x}"},
        {"{-1}", {1LL}, "{-1}"},
        {"{}", {1LL}, "{}"},
        {"{0:X}", {1LL}, "{0:X}"},
        {"{0:D}", {std::string("text")}, "{0:D}"},
        {"{0:D}", {1.5}, "{0:D}"},
        {"{0:D2x}", {1LL}, "{0:D2x}"},
        {"{0:D999}", {1LL}, "{0:D999}"},
        {"{99999999999}", {1LL}, "{99999999999}"},
        {"}{", {}, "}{"},
        {"", {1LL}, ""},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(c.pattern, c.args), c.expected) << "pattern " << c.pattern;
}

TEST(FormatTest, InitializerListFormMatchesVectorForm) {
    // Placeholders pick by index, not by position: {2} is C and {1} is 7, hence C7.
    EXPECT_EQ(Format("<sprite={0}> {2}{1}", {21, 7, "C"}), "<sprite=21> C7");
}

}  // namespace
}  // namespace stackmate
