#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stackmate {

// The data-folder name of the file `name` + "." + `extension` in `folder` ("Formations",
// "Replays", "Save", "Puzzles"), or nothing when the name is empty, looks like an address
// ("://") or would leave the data folder (it refuses ".." and absolute names), or there is no
// data folder.
std::optional<std::string> DataFileName(std::string_view folder, std::string_view name,
                                        std::string_view extension);

}  // namespace stackmate
