#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stackmate::platform {

// The app's own data folder ($XDG_DATA_HOME/stackmate, else ~/.local/share/stackmate), where
// formations, replays, save slots and puzzles are kept. Every name is relative to the root;
// a name that is absolute or climbs out with ".." is refused (false / nothing).
class DataFolder {
  public:
    explicit DataFolder(std::filesystem::path root = DefaultRoot());

    bool CreateFolder(std::string_view folder);
    // True when a file or a folder of that name exists.
    bool Exists(std::string_view file) const;
    // Names (not paths) of the files in `folder` matching `pattern` ('*' and '?' wildcards),
    // sorted by name; folders and interrupted writes' temporary files are left out. The folder
    // "" is the root.
    std::vector<std::string> List(std::string_view folder, std::string_view pattern = "*") const;
    std::optional<std::string> Read(std::string_view file) const;
    // Writes atomically (temporary file, fsync, rename), creating the folder; false on failure,
    // leaving any old file untouched. The first form logs the failure, the second gives it in
    // `error` ("cannot write PATH: the system's reason", such as "No space left on device").
    bool Write(std::string_view file, std::string_view content);
    bool Write(std::string_view file, std::string_view content, std::string& error);
    bool Delete(std::string_view file);
    // Moves a damaged file aside where nothing overwrites it (SetFileAside); its new name, or
    // nothing (logged) when it cannot be moved.
    std::optional<std::string> SetAside(std::string_view file);
    // Removes what killed writes left behind (stale temporary files) in the root and in each
    // of its folders; the program does it at start-up.
    void RemoveStaleTemporaryFiles();
    // The creation time of the file (its status-change time where the system keeps no birth time).
    std::optional<std::chrono::system_clock::time_point> CreationTime(std::string_view file) const;

    const std::filesystem::path& Root() const { return root_; }
    // The full path of a safe relative name, or nothing.
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;
    static std::filesystem::path DefaultRoot();

  private:
    std::filesystem::path root_;
};

// Writes `content` to `path` atomically: the folder is created when missing, a temporary file
// ".<name>.<pid>-<n>.tmp" beside the target is written, synced and renamed over it, so that a
// failed write leaves any old file as it was and never a partial one in its place. The
// temporary files that killed processes left in the folder are removed first. A path that is a
// symbolic link is written through: the file it leads to is replaced and the link stays. False
// on failure
// with `error` = "cannot write PATH: reason" (the real cause, such as a read-only file system);
// the form without `error` logs it.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string& error);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

}  // namespace stackmate::platform
