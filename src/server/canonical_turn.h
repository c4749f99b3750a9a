#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stackmate::server {

// A relay payload as the server relays and stores it: the turn re-written from its parsed
// fields ("0 00 08 02" becomes "0 0 8 2", "-0" becomes "0"). Nothing for a payload that is no
// turn, or whose fields are longer than a turn's numbers can be (3 characters).
std::optional<std::string> CanonicalTurnPayload(std::string_view payload);

}  // namespace stackmate::server
