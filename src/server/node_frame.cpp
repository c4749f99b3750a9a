/*
 * Writes and reads the text form of the frames that nodes exchange: a head line of fields parted
 * by single blanks, then a free body. Decoding trusts no field: the kind must be a known name, the
 * node name, numbers and address must pass the checks here, and one failure rejects the whole
 * frame. Encoding makes no such checks.
 */
#include <array>
#include <charconv>

#include "server/node_bus.h"

namespace stackmate::server {

namespace {

// Indexed by NodeFrame::Kind when encoding and cast back from the index when decoding, so the
// order must match the enum: SEND is 6, and so is "send".
constexpr std::array<std::string_view, 9> KIND_NAMES = {"pair",    "join", "open",  "msg",  "gone",
                                                        "requeue", "send", "close", "retry"};

// The whole field must be digits: "12x" stops early and is refused, as are a sign, a blank, an
// empty field and a number too large for 64 bits.
std::optional<uint64_t> Number(std::string_view field) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || field.empty())
        return std::nullopt;
    return value;
}

// An IPv4 or IPv6 address as text: digits, hex letters, dots and colons, one dot or colon at
// least.
bool IsAddress(std::string_view field) {
    // Only length and characters are checked, not the form: "1.2.3" passes, while an address with
    // a "%" zone does not.
    if (field.size() > 45 || field.find_first_of(".:") == std::string_view::npos) return false;
    for (char c : field)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
              c == '.' || c == ':'))
            return false;
    return true;
}

}  // namespace

bool IsValidNodeId(std::string_view id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    return true;
}

// "a" and "a.1f" pass; "a." and "a.1F" do not, since the instance needs at least one digit and
// takes lower case only.
bool IsValidNodeName(std::string_view name) {
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) return IsValidNodeId(name);
    const std::string_view instance = name.substr(dot + 1);
    if (!IsValidNodeId(name.substr(0, dot)) || instance.empty() || instance.size() > 16)
        return false;
    for (char c : instance)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A blank or line break in the node or address would shift the fields for the reader. The body
// comes last and may hold both.
std::string EncodeNodeFrame(const NodeFrame& frame) {
    std::string text(KIND_NAMES[frame.kind]);
    text += ' ';
    text += frame.node;
    text += ' ';
    text += std::to_string(frame.connection);
    text += ' ';
    text += std::to_string(frame.partner);
    if (!frame.address.empty()) text += ' ' + frame.address;
    text += '\n';
    text += frame.body;
    return text;
}

std::optional<NodeFrame> DecodeNodeFrame(std::string_view text) {
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    // Four fields, and the address as a fifth where the frame has one.
    std::array<std::string_view, 5> fields;
    std::string_view head = text.substr(0, lineEnd);
    size_t count = 0;
    // Four fields end at the break with count 4. A sixth field leaves a blank after the fifth,
    // which returns nothing. A blank at the end of four makes an empty fifth, which IsAddress
    // refuses.
    while (count < fields.size()) {
        const size_t blank = head.find(' ');
        fields[count++] = head.substr(0, blank);
        if (blank == std::string_view::npos) break;
        head = head.substr(blank + 1);
        if (count == fields.size()) return std::nullopt;
    }
    if (count < 4 || (count == 5 && !IsAddress(fields[4]))) return std::nullopt;
    NodeFrame frame;
    size_t kind = 0;
    while (kind < KIND_NAMES.size() && KIND_NAMES[kind] != fields[0])
        ++kind;
    const auto connection = Number(fields[2]);
    const auto partner = Number(fields[3]);
    if (kind == KIND_NAMES.size() || !IsValidNodeName(fields[1]) || !connection || !partner)
        return std::nullopt;
    frame.kind = static_cast<NodeFrame::Kind>(kind);
    frame.node = fields[1];
    frame.connection = *connection;
    frame.partner = *partner;
    frame.body = text.substr(lineEnd + 1);
    // Empty when the head had only four fields.
    frame.address = fields[4];
    return frame;
}

}  // namespace stackmate::server
