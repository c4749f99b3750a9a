// Text from files as messages show it: escaped byte by byte and cut at a character's end.
#include <gtest/gtest.h>

#include <string>

#include "platform/plain_text.h"

namespace stackmate::platform {
namespace {

TEST(PlainTextTest, MessagesEscapeWhatDoesNotPrintAndCutLongTextAtACharacter) {
    struct Case {
        std::string text;
        size_t limit;
        std::string shown;
    };
    const std::string e = "\xC3\xA9";  // é, two bytes
    const Case cases[] = {
        {"plain text", 64, "plain text"},
        {std::string("a\0b\x1b\x7f\\", 6), 64, "a\\x00b\\x1b\\x7f\\\\"},
        {"caf" + e, 64, "caf" + e},
        {"\xFF\xC3(\xE2\x82", 64, "\\xff\\xc3(\\xe2\\x82"},  // stray and cut UTF-8 bytes
        {"\xEF\xBB\xBFx", 64, "\\xef\\xbb\\xbfx"},           // a byte-order mark is shown
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef... (7 bytes)"},
        {"abcd" + e + "z", 5, "abcd... (7 bytes)"},  // é would end past the limit
        {std::string(10'000'000, 'x'), MESSAGE_TEXT_LIMIT,
         std::string(MESSAGE_TEXT_LIMIT, 'x') + "... (10000000 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeForMessage(c.text, c.limit), c.shown) << c.shown.substr(0, 80);
}

}  // namespace
}  // namespace stackmate::platform
