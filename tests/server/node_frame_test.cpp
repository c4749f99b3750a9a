// The frames the server nodes send each other through Redis: what one encodes the other reads
// back whole, and a frame that does not fit is dropped, never half read.
#include <gtest/gtest.h>

#include "server/node_bus.h"

namespace stackmate::server {
namespace {

TEST(NodeFrame, EveryKindReadsBackWholeAndMalformedFramesAreDropped) {
    const std::vector<NodeFrame> frames = {
        {NodeFrame::PAIR, "node-1", 7, 12, "0\nAnn Lee", "127.0.0.1"},
        {NodeFrame::MESSAGE, "n_2", 1, 0, "2 0 0 7 4", ""},
        {NodeFrame::OPEN, "a", 3, 0, "4 00ff 6 secret with blanks", "::ffff:10.1.2.3"},
        {NodeFrame::SEND, "b", 18446744073709551615u, 0, "6 0 \nAnn\nBob\n0 0 7 4", ""},
        {NodeFrame::CLOSE, "b", 5, 0, "", ""},
        {NodeFrame::GONE, "node-1.0123456789abcdef", 9, 0, "", ""},
    };
    for (const NodeFrame& frame : frames) {
        const auto back = DecodeNodeFrame(EncodeNodeFrame(frame));
        ASSERT_TRUE(back) << EncodeNodeFrame(frame);
        EXPECT_EQ(back->kind, frame.kind);
        EXPECT_EQ(back->node, frame.node);
        EXPECT_EQ(back->connection, frame.connection);
        EXPECT_EQ(back->partner, frame.partner);
        EXPECT_EQ(back->body, frame.body);
        EXPECT_EQ(back->address, frame.address);
    }
    for (const char* bad :
         {"", "msg a 1 0", "talk a 1 0\n", "msg a b 1 0\n", "msg a 1\n", "msg a 1 0 9\n",
          "msg a 1 0 1.2 3\n", "msg a -1 0\n", "msg a 1 99999999999999999999\n", "msg a;b 1 0\n",
          "msg  1 0\n", "msg a. 1 0\n", "msg .1f 1 0\n", "msg a.1F 1 0\n", "msg a.1.2 1 0\n",
          "msg a.0123456789abcdef0 1 0\n"})
        EXPECT_FALSE(DecodeNodeFrame(bad)) << bad;
}

}  // namespace
}  // namespace stackmate::server
