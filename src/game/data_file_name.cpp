/*
 * Builds a file's name inside the data folder and returns it only once that folder has resolved
 * it.
 */
#include "game/data_file_name.h"

#include "platform/engine.h"

namespace stackmate {

std::optional<std::string> DataFileName(std::string_view folder, std::string_view name,
                                        std::string_view extension) {
    if (name.empty() || name.find("://") != std::string_view::npos) return std::nullopt;
    // Tested before the Resolve call below, which goes through the data pointer.
    if (!platform::Engine::HasCurrent() || platform::Engine::Get().data == nullptr)
        return std::nullopt;
    std::string file = std::string(folder) + "/" + std::string(name) + "." + std::string(extension);
    if (!platform::Engine::Get().data->Resolve(file)) return std::nullopt;
    return file;
}

}  // namespace stackmate
