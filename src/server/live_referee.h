#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "rules/authored_data.h"
#include "rules/piece_set.h"
#include "rules/piece_type.h"
#include "server/referee.h"

namespace stackmate::server {

// The authored data every referee plays with, read once when the server starts.
using RulesData = AuthoredRules;
inline std::optional<RulesData> LoadRulesData(const std::filesystem::path& dataRoot,
                                              std::string& error) {
    return LoadAuthoredRules(dataRoot, error);
}

// A referee over a game controller of its own (no scene, nothing drawn): the same placement,
// hand-over, promotion and end-of-game logic the clients run. A game of rule variant 1 reads
// its fixed formation from the current engine's text resources.
std::unique_ptr<Referee> CreateLiveReferee(const RulesData& data, int variant);

}  // namespace stackmate::server
