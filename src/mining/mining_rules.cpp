/*
 * Fills the patterns format by format, then the piece set, stopping at the first failure, which
 * leaves the formats already read in place.
 */
#include "mining/mining_rules.h"

#include "rules/authored_data.h"

namespace stackmate::mining {

bool MiningRules::Load(const std::filesystem::path& dataRoot, std::string& error) {
    for (int format = 0; format < FORMATS; ++format) {
        PatternTable table{};
        if (!LoadPatternsForFormat(dataRoot, format, table, error)) return false;
        patterns[format].Assign(table);
    }
    return LoadPieceSetFile(dataRoot, set, error);
}

}  // namespace stackmate::mining
