/*
 * Follows a WebSocket byte stream through two states: collecting a header byte by byte, then
 * skipping the payload that the header announced. The state is kept between calls, so a header or
 * a payload may be cut at any point.
 */
#include "server/frame_counter.h"

#include <algorithm>

namespace stackmate::server {

namespace {

constexpr uint8_t MASK_BIT = 0x80;
constexpr uint8_t LENGTH_BITS = 0x7f;
constexpr uint8_t LENGTH_IN_TWO_BYTES = 126;
constexpr uint8_t LENGTH_IN_EIGHT_BYTES = 127;
constexpr size_t MASK_KEY_BYTES = 4;

// The bytes of the extended payload length that follow a header's second byte.
size_t ExtendedLengthBytes(uint8_t second) {
    const uint8_t length = second & LENGTH_BITS;
    return length == LENGTH_IN_TWO_BYTES ? 2 : length == LENGTH_IN_EIGHT_BYTES ? 8 : 0;
}

}  // namespace

int FrameCounter::Feed(const uint8_t* bytes, size_t size) {
    int frames = 0;
    while (size > 0) {
        if (payloadLeft_ > 0) {
            const size_t skipped = static_cast<size_t>(std::min<uint64_t>(payloadLeft_, size));
            payloadLeft_ -= skipped;
            bytes += skipped;
            size -= skipped;
            continue;
        }
        header_[have_++] = *bytes++;
        --size;
        // For a second byte of 0xFE, masked with length 126, the header is 2 + 2 + 4 = 8 bytes.
        if (have_ == 2)
            headerSize_ = 2 + ExtendedLengthBytes(header_[1]) +
                          ((header_[1] & MASK_BIT) != 0 ? MASK_KEY_BYTES : 0);
        if (have_ < 2 || have_ < headerSize_) continue;
        // The header is whole: the frame counts, and its payload is passed over.
        const size_t lengthBytes = ExtendedLengthBytes(header_[1]);
        payloadLeft_ = lengthBytes == 0 ? header_[1] & LENGTH_BITS : 0;
        // The length comes with its highest byte first: 0x01 0x00 gives 256.
        for (size_t i = 0; i < lengthBytes; ++i)
            payloadLeft_ = (payloadLeft_ << 8) | header_[2 + i];
        // Counted before any payload is skipped, so an empty frame counts too.
        ++frames;
        have_ = 0;
        headerSize_ = 0;
    }
    return frames;
}

}  // namespace stackmate::server
