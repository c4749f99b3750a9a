// The data folder of the commands.
#include <iostream>

#include "app/cli/commands.h"
#include "platform/text_resources.h"

namespace stackmate::cli {

// The reason comes back from CheckedDefaultRoot through `error` and is printed once, here, so a
// caller that gets nothing only returns its exit status.
std::optional<std::filesystem::path> CommandDataRoot(std::string_view command) {
    std::string error;
    std::optional<std::filesystem::path> root = platform::TextResources::CheckedDefaultRoot(error);
    if (!root) std::cerr << "stackmate-cli " << command << ": " << error << "\n";
    return root;
}

}  // namespace stackmate::cli
