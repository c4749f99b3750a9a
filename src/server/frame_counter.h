#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace stackmate::server {

// Counts the WebSocket frames in the bytes a peer sends, from their headers alone: every frame
// counts, a control frame, a message's fragment and an empty fragment alike. The bytes come in
// pieces of any size, in order from the first frame's first byte; what a header says is not
// checked (the WebSocket layer refuses a malformed frame itself).
class FrameCounter {
  public:
    // The frames whose header ends within these bytes.
    int Feed(const uint8_t* bytes, size_t size);

  private:
    std::array<uint8_t, 14> header_{};  // the longest header: 2 + 8 (length) + 4 (mask)
    size_t have_ = 0;                   // header bytes read so far
    size_t headerSize_ = 0;             // known once two bytes are in
    uint64_t payloadLeft_ = 0;          // payload bytes of the current frame still to skip
};

}  // namespace stackmate::server
