/*
 * Gives each turn a single spelling: after cheap bounds on the fields, the payload is parsed and
 * written anew, so the sender's own characters are not returned.
 */
#include "server/canonical_turn.h"

#include "online/protocol.h"
#include "online/turn_payload.h"

namespace stackmate::server {

namespace {

constexpr size_t MAX_FIELD_CHARACTERS = 3;
constexpr size_t MAX_FIELDS = 5;

}  // namespace

std::optional<std::string> CanonicalTurnPayload(std::string_view payload) {
    const auto fields = online::SplitFields(payload);
    if (fields.size() > MAX_FIELDS) return std::nullopt;
    // "0008" is refused for its four characters, however small its number.
    for (std::string_view field : fields)
        if (field.size() > MAX_FIELD_CHARACTERS) return std::nullopt;
    const auto turn = ParseTurnPayload(payload);
    if (!turn) return std::nullopt;
    return FormatTurnPayload(*turn);
}

}  // namespace stackmate::server
