// The text protocol's decoders: what each end accepts, and the names the server hands on.
#include <gtest/gtest.h>

#include "online/protocol.h"

namespace stackmate::online {
namespace {

// Feeds literal frames and names to the protocol's functions and compares the results, with no
// connection involved. The decoders return an optional, empty when a frame is refused, so a test
// asserts it holds a value before reading several fields. Name cleaning and telling two equal
// names apart are separate functions, tested last, because decoding alone leaves a client's name
// untouched.
TEST(Protocol, ServerFramesThatDoNotFitAreRefusedAndSnapshotsDropEmptyLines) {
    // Among these are a player number of 2, a match without a room, a snapshot of variant 3 and a
    // snapshot with only one name line.
    for (const char* bad : {"", "x", "0 2 Ann r", "0 1 Ann", "0 a Ann r", "1", "3", "3 x", "7",
                            "6 3 \nA\nB", "6 x \nA\nB", "6 0 \nA", "9"})
        EXPECT_FALSE(DecodeServerMessage(bad)) << '"' << bad << '"';

    // The carriage return after Bob must not end up in the name, and the blank line between the
    // two moves must not count as a move.
    const auto snapshot = DecodeServerMessage("6 1 \nAnn Lee\nBob\r\n0 0 7 4\n\n0 0 1 4\n");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->variant, 1);
    EXPECT_EQ(snapshot->names[0], "Ann Lee");
    EXPECT_EQ(snapshot->names[1], "Bob");
    EXPECT_EQ(snapshot->moves, (std::vector<std::string>{"0 0 7 4", "0 0 1 4"}));

    const auto found = DecodeServerMessage("0 1 Ann 42");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->player, 1);
    EXPECT_EQ(found->opponentName, "Ann");
    EXPECT_EQ(found->roomid, "42");
    // A name with blanks reaches the client whole.
    EXPECT_EQ(DecodeServerMessage("0 0 Ann  Lee Jr 42")->opponentName, "Ann  Lee Jr");
    // A credential has exactly 32 characters: 31 are refused, and so are 32 capital letters.
    const std::string credential(32, 'c');
    EXPECT_EQ(DecodeServerMessage("9 " + credential)->credential, credential);
    EXPECT_FALSE(DecodeServerMessage("9 " + std::string(31, 'c')));
    EXPECT_FALSE(DecodeServerMessage("9 " + std::string(32, 'X')));
    EXPECT_EQ(DecodeServerMessage("7 -1")->value, -1);
    // Only the leading message number is taken off; the rest, including the second 1, stays in the
    // payload.
    EXPECT_EQ(DecodeServerMessage("1 1 4 4 5 5")->payload, "1 4 4 5 5");
}

TEST(Protocol, ClientFramesAreCheckedFieldByField) {
    struct Case {
        const char* frame;
        bool ok;
    };
    // Accepted and refused frames sit side by side to mark each limit: "1 2" passes but "1 3" does
    // not, and a credential of 16 characters is refused where 32 pass.
    const Case cases[] = {
        {"0 7 Ann  Lee ", true},
        {"0 x Ann", false},
        {"1 2", true},
        {"1 3", false},
        {"1 0 0", false},
        {"2 0 1 2 3", true},
        {"2", false},
        {"3 0 room", true},
        {"3 0 ", false},
        {"4 r s 12", true},
        {"4 r s x", false},
        {"5 room", true},
        {"6 4", true},
        {"6 -1", false},
        {"7 ", true},
        {"7 x", false},
        {"8", false},
        {"8 r s 12 0123456789abcdef0123456789abcdef", true},
        {"8 r s 12 0123456789abcdef", false},
        {"8 r s 12", false},
        {"9", true},
        {"9 x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeClientMessage(c.frame).has_value(), c.ok) << '"' << c.frame << '"';
    EXPECT_EQ(DecodeClientMessage("0 7 Ann  Lee ")->name, "Ann  Lee ") << "kept as sent";
}

TEST(Protocol, NamesLoseControlAndMarkupCharactersAndAreCut) {
    // The limit of 24 counts characters, not bytes: the Cyrillic name keeps 24 letters and blanks,
    // which take 45 bytes. A name with nothing left becomes "Player". Some literals are split
    // because a hex escape would otherwise swallow a following c or A as another digit.
    const std::pair<std::string, std::string> cases[] = {
        {"  Ann Lee  ", "Ann Lee"},
        {"<color=red>X</color>", "color=redX/color"},
        {"a\tb\x01"
         "c",
         "abc"},
        {"   ", "Player"},
        {"\xff\xfe", "Player"},
        {"\xef\xbb\xbf"
         "Ann\xef\xbb\xbf",
         "Ann"},  // byte-order marks are invisible
        {std::string(30, 'z'), std::string(24, 'z')},
        {"Ярослав Мудрый Великий Князь", "Ярослав Мудрый Великий К"},
        // Bidi overrides and isolates, zero-width characters, line separators: format (Cf)
        // and separator (Zl, Zp) characters go.
        {"Ann\u202e\u2066Lee\u2069", "AnnLee"},
        {"A\u200bn\u200dn\u2028\u2029", "Ann"},
        // Every kind of space is trimmed at the ends, and kept within.
        {"\u00a0\u3000Ann\u00a0Lee\u2007 ", "Ann\u00a0Lee"},
        // Two combining marks at most on one character, none on nothing.
        {"\u0301Za\u0301\u0302\u0303\u0304\u0305", "Za\u0301\u0302"},
        {"e\u0301\u0301 e\u0301", "e\u0301\u0301 e\u0301"},
    };
    for (const auto& [sent, shown] : cases)
        EXPECT_EQ(CleanPlayerName(sent), shown) << sent;
    EXPECT_EQ(DistinctPlayerName("Ann", "Bob"), "Ann");
    // The comparison ignores case, and it is the first name that gets the suffix.
    EXPECT_EQ(DistinctPlayerName("ANN", "ann"), "ANN 2");
    // The name is cut to 22 characters first, so that with " 2" it still fits the limit of 24.
    EXPECT_EQ(DistinctPlayerName(std::string(24, 'z'), std::string(24, 'z')),
              std::string(22, 'z') + " 2");
}

}  // namespace
}  // namespace stackmate::online
