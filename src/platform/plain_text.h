#pragma once

#include <string>
#include <string_view>

// Byte-level rules shared by every reader of a text file.
namespace stackmate::platform {

// The UTF-8 byte-order mark, which editors may put at the start of a text file.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The text without its leading byte-order mark, if it has one.
std::string_view SkipByteOrderMark(std::string_view text);

// Text from a file as it may be shown in a message: printable ASCII and well-formed UTF-8
// characters stand as they are; every other byte (a control character, DEL, a stray or cut
// UTF-8 byte, an invisible C1 control or byte-order mark) is written as \xHH, and a backslash
// as \\, so that the message shows every byte.
std::string EscapeForMessage(std::string_view text);

}  // namespace stackmate::platform
