// What the server decodes from a client's frame: an accepted message is whole (its fields in
// range) and reads back the same from the frame the client's encoder writes for it; the name a
// player announces is cleaned to a printable name of at most 24 code points.
#include <string>

#include "fuzz_support.h"
#include "online/protocol.h"

namespace stackmate::online {
namespace {

// Decodes arbitrary bytes as a client's frame and, if they are accepted, checks the message's
// limits, encodes it again and requires the second decoding to equal the first. A refused frame
// ends the run at once. Same compares fields whatever the id, so a value left in a field that the
// id does not send also breaks the round trip.
bool Same(const ClientMessage& a, const ClientMessage& b) {
    return a.id == b.id && a.version == b.version && a.name == b.name && a.variant == b.variant &&
           a.payload == b.payload && a.secret == b.secret && a.roomid == b.roomid &&
           a.count == b.count && a.credential == b.credential && a.password == b.password &&
           a.token == b.token;
}

// The frame a client sends for `m`.
std::string Encode(const ClientMessage& m) {
    // Each case writes just the fields its id carries. SM_JOIN_PUBLIC sends the variant alone, so
    // its other fields must come back from decoding as they were.
    switch (m.id) {
        case SM_NAME:
            return "0 " + std::to_string(m.version) + " " + m.name;
        case SM_JOIN_PUBLIC:
            return EncodeJoinPublic(m.variant);
        case SM_GAME:
            return EncodeRelay(m.payload);
        case SM_JOIN_PRIVATE:
            return EncodeJoinPrivate(m.variant, m.secret);
        case SM_RECONNECT:
            return EncodeReconnect(m.roomid, m.secret, m.count);
        case SM_SPECTATE:
            return EncodeSpectate(m.secret);
        case SM_SPEC_PROGRESS:
            return EncodeSpecProgress(m.count);
        case SM_RESTART:
            return EncodeRestart();
        case SM_RECONNECT_SEAT:
            return EncodeReconnectSeat(m.roomid, m.secret, m.count, m.credential);
        case SM_CREDENTIAL_KEPT:
            return EncodeCredentialKept();
        case SM_REGISTER:
            return EncodeRegister(m.name, m.password);
        case SM_SIGN_IN:
            return EncodeSignIn(m.name, m.password);
        case SM_RESUME_SESSION:
            return EncodeResumeSession(m.token);
        case SM_SIGN_OUT:
            return EncodeSignOut();
        case SM_JOIN_RATED:
            return EncodeJoinRated(m.variant);
    }
    // Fail must not return, as there is no frame to give back for an unknown id.
    fuzz::Fail("a message of no known id was accepted", std::to_string(m.id));
}

void CheckName(std::string_view announced) {
    const std::string name = CleanPlayerName(announced);
    FUZZ_CHECK(fuzz::IsPrintableMessage(name), name);
    FUZZ_CHECK(name.find_first_of("<>") == std::string::npos, name);
    // front() and back() need a non-empty string, so cleaning must leave at least one character
    // even when the announced name is empty or blank.
    FUZZ_CHECK(name.front() != ' ' && name.back() != ' ', name);
    size_t points = 0;
    // Counts UTF-8 code points by skipping continuation bytes, whose top bits are 10. For the
    // bytes C3 A9, C3 counts and A9 does not, giving one.
    for (const char c : name)
        points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    FUZZ_CHECK(points <= MAX_NAME_CODE_POINTS, name);
    // Cleaning a cleaned name must change nothing.
    FUZZ_CHECK(CleanPlayerName(name) == name, name);
}

}  // namespace
}  // namespace stackmate::online

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate::online;
    const std::string_view frame = stackmate::fuzz::Text(data, size);
    const auto message = DecodeClientMessage(frame);
    if (!message) return 0;
    FUZZ_CHECK(frame.size() <= MAX_FRAME_BYTES, "a frame beyond the limit accepted");
    const ClientMessage& m = *message;
    if (m.id == SM_JOIN_PUBLIC || m.id == SM_JOIN_PRIVATE)
        FUZZ_CHECK(m.variant >= 0 && m.variant < VARIANTS, "a variant out of range");
    if (m.id == SM_JOIN_PRIVATE || m.id == SM_RECONNECT || m.id == SM_SPECTATE)
        FUZZ_CHECK(!m.secret.empty() && m.secret.size() <= MAX_SECRET_LENGTH, m.secret);
    if (m.id == SM_GAME) FUZZ_CHECK(!m.payload.empty(), "an empty relay payload");
    // Holds for every id, so a message without a count needs a default that is not negative.
    FUZZ_CHECK(m.count >= 0, "a negative count");
    // The cleaned copy is checked on the side; m keeps the name as decoded, and the round trip
    // compares that.
    if (m.id == SM_NAME) CheckName(m.name);
    const std::string again = Encode(m);
    const auto reread = DecodeClientMessage(again);
    // Messages are compared, not frames, so the input may be spelled differently from what Encode
    // writes. The reread is tested first because it may be empty.
    FUZZ_CHECK(reread && Same(*reread, m), again);
    return 0;
}
