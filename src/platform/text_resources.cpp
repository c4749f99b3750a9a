/*
 * Reads text files below a root folder and works out which folder that is. Load and Exists turn a
 * resource name into a .txt file, while PathOf takes the relative path as it is; all three go
 * through SafeRelativePath, and a refused name gives no text, false or an empty path. DefaultRoot
 * tries the environment variable, the installed folder and the built-in one in that order, and
 * CheckedDefaultRoot wraps it to report an unusable setting or folder as a message.
 */
#include "platform/text_resources.h"

#include <cstdlib>

#include "platform/file_io.h"

namespace stackmate::platform {

TextResources::TextResources(std::filesystem::path root) : root_(std::move(root)) {}

namespace {

// The file of a resource name: root / name + ".txt", or empty for an unsafe name.
std::filesystem::path ResourceFile(const std::filesystem::path& root, std::string_view name) {
    if (!SafeRelativePath(name)) return {};
    return root / (std::string(name) + ".txt");
}

}  // namespace

std::optional<std::string> TextResources::Load(std::string_view name) const {
    const std::filesystem::path path = ResourceFile(root_, name);
    if (path.empty()) return std::nullopt;
    return ReadWholeFile(path);
}

bool TextResources::Exists(std::string_view name) const {
    const std::filesystem::path path = ResourceFile(root_, name);
    // With an error code is_regular_file returns false where it would otherwise throw, for example
    // when a folder on the way cannot be searched.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::filesystem::path TextResources::PathOf(std::string_view relative) const {
    const std::optional<std::filesystem::path> safe = SafeRelativePath(relative);
    return safe ? root_ / *safe : std::filesystem::path();
}

std::optional<std::filesystem::path> TextResources::CheckedDefaultRoot(std::string& error) {
    const char* dir = std::getenv("STACKMATE_DATA_DIR");
    // Has to come before DefaultRoot, which treats an empty variable like an unset one and would
    // quietly choose another folder.
    if (dir != nullptr && *dir == '\0') {
        error = "STACKMATE_DATA_DIR is set but empty: set it to the data folder, or unset it";
        return std::nullopt;
    }
    std::filesystem::path root = DefaultRoot();
    std::error_code ignored;
    if (!std::filesystem::is_directory(root, ignored)) {
        error = "the data folder " + root.string() + " does not exist" +
                (dir != nullptr ? " (from STACKMATE_DATA_DIR)" : "");
        return std::nullopt;
    }
    return root;
}

std::filesystem::path TextResources::InstalledRoot() {
    std::error_code error;
    // On Linux this link names the running program's file, whatever the working directory or the
    // name it was started by.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return {};
    // Two steps up drop the program's name and its folder: PREFIX/bin/game becomes PREFIX. The
    // result is only computed; whether it exists is left to the caller.
    return exe.parent_path().parent_path() / "share" / "stackmate" / "data";
}

std::filesystem::path TextResources::DefaultRoot() {
    if (const char* dir = std::getenv("STACKMATE_DATA_DIR"); dir && *dir)
        return std::filesystem::path(dir);
    // An installed program (PREFIX/bin) reads PREFIX/share/stackmate/data; one run from the
    // build tree reads the source tree's data/.
    const std::filesystem::path installed = InstalledRoot();
    std::error_code error;
    // A failed lookup counts as no folder here, so the path set at compile time is used.
    if (!installed.empty() && std::filesystem::is_directory(installed, error)) return installed;
    return std::filesystem::path(STACKMATE_DEFAULT_DATA_DIR);
}

}  // namespace stackmate::platform
