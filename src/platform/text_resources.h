#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace stackmate::platform {

// Authored text resources by name: "Languages/EN" is data/Languages/EN.txt.
// The data folder is $STACKMATE_DATA_DIR, else the one the build was configured with.
class TextResources {
  public:
    explicit TextResources(std::filesystem::path root = DefaultRoot());
    // The text of the resource, or nothing when it does not exist (or the name is unsafe:
    // absolute, or climbing out of the root with "..").
    std::optional<std::string> Load(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // Path of an authored file by relative name with its extension ("patterns/standard.txt");
    // an empty path for an unsafe name.
    std::filesystem::path PathOf(std::string_view relative) const;
    const std::filesystem::path& Root() const { return root_; }
    // $STACKMATE_DATA_DIR, else the installed data beside the program (PREFIX/share/stackmate/data
    // for PREFIX/bin/stackmate) when it is there, else the source tree's data/.
    static std::filesystem::path DefaultRoot();
    // DefaultRoot as the programs start from it: nothing, with `error` saying why, when
    // $STACKMATE_DATA_DIR is set but empty (which must not quietly mean the built-in folder) or
    // when the folder it names is not there.
    static std::optional<std::filesystem::path> CheckedDefaultRoot(std::string& error);
    // Where an installed program's data is: ../share/stackmate/data from the executable.
    static std::filesystem::path InstalledRoot();

  private:
    std::filesystem::path root_;
};

}  // namespace stackmate::platform
