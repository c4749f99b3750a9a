// The replay writer and reader: what is written reads back the same, names included.
#include <gtest/gtest.h>

#include <string>

#include "game/replay_file.h"

namespace stackmate {
namespace {

// A name holding a line break would shift the formation and turn lines after it (or, ending
// in a carriage return, lose it to the line end): a name is written as one line.
TEST(ReplayFile, NamesWithLineBreaksStayOneLineAndTheRestReadsBack) {
    ReplayFile replay;
    replay.names = {"Ann\r", "Bob\n4 4 4 0\r\nLee"};
    replay.formation[0].push_back({0, 4, 0, 0});
    replay.moves.push_back({3, {2, 2}, {-1, -1}, 15});
    ReplayFile read;
    std::string error;
    ASSERT_TRUE(ParseReplayFile(FormatReplayFile(replay), "r.rpl", read, error)) << error;
    EXPECT_EQ(read.names, (std::array<std::string, 2>{"Ann", "Bob4 4 4 0Lee"}));
    ASSERT_EQ(read.formation[0].size(), 1u);
    EXPECT_EQ(read.formation[0][0].x, 4);
    EXPECT_TRUE(read.formation[1].empty());
    ASSERT_EQ(read.moves.size(), 1u);
    EXPECT_EQ(read.moves[0].type, 3);
    EXPECT_EQ(read.moveLines[0], ReplayFile::FIRST_MOVE_LINE);

    // Carriage returns before a name's line end are not kept either (the writer drops them).
    std::string text = FormatReplayFile(read);
    text.replace(text.find("\nAnn\n"), 5, "\nAnn\r\r\r\n");
    ASSERT_TRUE(ParseReplayFile(text, "r.rpl", read, error)) << error;
    EXPECT_EQ(read.names[0], "Ann");
}

}  // namespace
}  // namespace stackmate
