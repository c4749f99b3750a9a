// The frames of a WebSocket peer counted from their headers, however the bytes are split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/frame_counter.h"

namespace stackmate::server {
namespace {

// A frame's bytes: FIN and the opcode, the length in the form its size needs, the masking key
// when masked (a client's frames are), and the payload.
std::string Frame(uint8_t first, size_t length, bool masked) {
    std::string bytes(1, static_cast<char>(first));
    const uint8_t mask = masked ? 0x80 : 0;
    if (length < 126) {
        bytes += static_cast<char>(mask | length);
    } else if (length <= 0xffff) {
        bytes += static_cast<char>(mask | 126);
        for (int shift : {8, 0})
            bytes += static_cast<char>((length >> shift) & 0xff);
    } else {
        bytes += static_cast<char>(mask | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes += static_cast<char>((static_cast<uint64_t>(length) >> shift) & 0xff);
    }
    if (masked) bytes += "\x12\x34\x56\x78";
    // A payload of header-like bytes: a miscount would read frames in it.
    bytes += std::string(length, '\x81');
    return bytes;
}

int FeedInPieces(const std::string& bytes, size_t piece) {
    FrameCounter counter;
    int frames = 0;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t size = std::min(piece, bytes.size() - at);
        frames += counter.Feed(reinterpret_cast<const uint8_t*>(bytes.data() + at), size);
    }
    return frames;
}

TEST(FrameCounter, CountsEveryFrameOfEveryLengthFormWhereverTheBytesAreSplit) {
    std::string stream;
    int expected = 0;
    for (bool masked : {true, false})
        for (size_t length : {0, 1, 125, 126, 127, 65535, 65536, 70000}) {
            // An opening fragment, an empty continuation, a ping, the final fragment.
            for (uint8_t first : {0x01, 0x00, 0x89, 0x80}) {
                stream += Frame(first, first == 0x00 || first == 0x89 ? 0 : length, masked);
                ++expected;
            }
        }
    for (size_t piece : {stream.size(), size_t{1}, size_t{3}, size_t{7}, size_t{4096}})
        EXPECT_EQ(FeedInPieces(stream, piece), expected) << "pieces of " << piece;
}

TEST(FrameCounter, AFrameCountsOnceItsHeaderIsWhole) {
    const std::string frame = Frame(0x81, 300, true);  // a header of 2 + 2 + 4 bytes
    FrameCounter counter;
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
    EXPECT_EQ(counter.Feed(bytes, 7), 0);
    EXPECT_EQ(counter.Feed(bytes + 7, 1), 1);
    EXPECT_EQ(counter.Feed(bytes + 8, frame.size() - 8), 0);
    EXPECT_EQ(counter.Feed(bytes, 2), 0);  // the next frame's first bytes
}

}  // namespace
}  // namespace stackmate::server
