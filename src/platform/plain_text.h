#pragma once

#include <string>
#include <string_view>

// Byte-level rules shared by every reader of a text file.
namespace stackmate::platform {

// The UTF-8 byte-order mark, which editors may put at the start of a text file.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The text without its leading byte-order mark, if it has one.
std::string_view SkipByteOrderMark(std::string_view text);

// The most bytes of a text from a file or a peer that a message shows, and the most of a file
// name (a longer one cannot name a file on this system).
inline constexpr size_t MESSAGE_TEXT_LIMIT = 256;
inline constexpr size_t MESSAGE_PATH_LIMIT = 4096;

// Text from a file as it may be shown in a message: printable ASCII and well-formed UTF-8
// characters stand as they are; every other byte (a control character, DEL, a stray or cut
// UTF-8 byte, an invisible C1 control or byte-order mark) is written as \xHH, and a backslash
// as \\, so that the message shows every byte. A text longer than `limit` bytes is cut after
// the last whole character within the limit and followed by "... (N bytes)", N its length, so
// that a message stays a line of readable size whatever the file held.
std::string EscapeForMessage(std::string_view text, size_t limit = MESSAGE_TEXT_LIMIT);

}  // namespace stackmate::platform
