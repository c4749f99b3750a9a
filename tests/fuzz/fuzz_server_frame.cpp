// What the client decodes from the server's frame: an accepted message is whole (its fields in
// range) and one the server can write reads back the same from the frame the server's encoder
// writes for it; a relayed turn is read as the game reads it and written back the same.
#include <string>

#include "fuzz_support.h"
#include "online/protocol.h"
#include "online/turn_payload.h"

namespace stackmate::online {
namespace {

bool Same(const ServerMessage& a, const ServerMessage& b) {
    return a.id == b.id && a.player == b.player && a.opponentName == b.opponentName &&
           a.roomid == b.roomid && a.payload == b.payload && a.value == b.value &&
           a.variant == b.variant && a.names == b.names && a.moves == b.moves &&
           a.credential == b.credential && a.token == b.token && a.ratings == b.ratings &&
           a.seatRatings == b.seatRatings && a.ratingAfter == b.ratingAfter;
}

// The frame the server sends for `m`.
std::string Encode(const ServerMessage& m) {
    switch (m.id) {
        case RM_MATCH_FOUND:
            return EncodeMatchFound(m.player, m.opponentName, m.roomid);
        case RM_RELAY:
            return EncodeRelayed(m.payload);
        case RM_OPPONENT_LEFT:
            return EncodeOpponentLeft();
        case RM_HELLO:
            return "3 " + std::to_string(m.value);
        case RM_SEND_NEWEST:
            return EncodeSendNewest();
        case RM_NO_ROOM:
            return EncodeNoRoom();
        case RM_SNAPSHOT:
            return EncodeSnapshot(m.variant, m.names, m.moves);
        case RM_RESULT:
            return EncodeResult(m.value);
        case RM_MALFORMED:
            return EncodeMalformed();
        case RM_SEAT_CREDENTIAL:
            return EncodeSeatCredential(m.credential);
        case RM_SIGNED_IN:
            return EncodeSignedIn(m.token, m.opponentName);
        case RM_RATINGS:
            return EncodeRatings(m.ratings);
        case RM_ACCOUNT_REFUSED:
            return EncodeAccountRefused(m.value);
        case RM_SIGNED_OUT:
            return EncodeSignedOut();
        case RM_MATCH_RATINGS:
            return EncodeMatchRatings(m.seatRatings);
        case RM_RATING_CHANGE:
            return EncodeRatingChange({m.seatRatings[0].rating, m.seatRatings[1].rating},
                                      m.ratingAfter);
    }
    fuzz::Fail("a message of no known id was accepted", std::to_string(m.id));
}

// A relayed turn the game takes is one it writes back the same.
void CheckTurn(std::string_view payload) {
    const auto turn = stackmate::ParseTurnPayload(payload);
    if (!turn) return;
    const std::string text = stackmate::FormatTurnPayload(*turn);
    const auto again = stackmate::ParseTurnPayload(text);
    FUZZ_CHECK(again && *again == *turn, text);
}

// The server writes only names it has cleaned, so never one that ends in a carriage return: the
// client takes a snapshot's name line without its CRLF line end, so such a name would lose one.
bool WrittenByServer(const ServerMessage& m) {
    for (const std::string& name : m.names)
        if (!name.empty() && name.back() == '\r') return false;
    return true;
}

}  // namespace
}  // namespace stackmate::online

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate::online;
    const std::string_view frame = stackmate::fuzz::Text(data, size);
    const auto message = DecodeServerMessage(frame);
    if (!message) return 0;
    const ServerMessage& m = *message;
    if (m.id == RM_MATCH_FOUND) FUZZ_CHECK(m.player == 0 || m.player == 1, "a side out of range");
    if (m.id == RM_SNAPSHOT) {
        FUZZ_CHECK(m.variant >= 0 && m.variant < VARIANTS, "a variant out of range");
        for (const std::string& move : m.moves) {
            FUZZ_CHECK(!move.empty(), "an empty snapshot move");
            CheckTurn(move);
        }
    }
    if (m.id == RM_RELAY) CheckTurn(m.payload);
    if (!WrittenByServer(m)) return 0;
    const std::string again = Encode(m);
    const auto reread = DecodeServerMessage(again);
    FUZZ_CHECK(reread && Same(*reread, m), again);
    return 0;
}
