#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

// File helpers shared by the preference store, the data folder and the text resources.
// (WriteFileAtomically is declared in data_folder.h.)
namespace stackmate::platform {

// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
// The same for a file of at most `limit` bytes: a larger one is refused by its size before any
// of it is read (nothing, with `size` set to its size; `size` is 0 when the file cannot be read).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t limit,
                                         uintmax_t& size);

// Reads one line of `in` without its line feed, keeping at most `limit` bytes of it (the rest
// of a longer line is read past, not kept, and `tooLong` is set); false at the end of the input.
bool ReadBoundedLine(std::istream& in, std::string& line, size_t limit, bool& tooLong);

// Keeps a damaged file where nothing overwrites it, beside it as "<stem>.damaged<ext>" (a
// preferences file: "preferences.damaged", a save slot: "save_2.damaged.rpl"), or
// "<stem>.damaged-N<ext>" (N = 2, 3, ...) when that name is taken: copied when `move` is false,
// moved away when it is true. An earlier damaged file is never replaced. The new path, or
// nothing with `error` saying why.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, bool move,
                                                  std::string& error);

// Removes the temporary files that writes of processes no longer running left in `folder`
// (killed before their rename). Files of running processes, this one included, stay.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// True for the names of the temporary files that WriteFileAtomically leaves when it is
// interrupted (".<name>.<pid>-<n>.tmp"); listings skip them, and the next write into the folder
// removes those whose process no longer runs.
bool IsTemporaryFileName(std::string_view fileName);

// A relative name that stays inside its root: not empty, not absolute, no ".." component and
// no NUL character. Returns the name as a path, or nothing when it is unsafe.
std::optional<std::filesystem::path> SafeRelativePath(std::string_view name);

// The user's folder from an XDG variable when it holds an absolute path, else $HOME / fallback
// (e.g. "XDG_DATA_HOME", ".local/share").
std::filesystem::path UserFolder(const char* xdgVariable, const char* homeRelativeFallback);

// Runs after every file that WriteFileAtomically wrote and every file a data folder deleted:
// a backend whose files live in memory (the browser's) persists them from here. Empty clears.
void SetStoredFilesListener(std::function<void()> listener);
void NotifyStoredFilesChanged();

}  // namespace stackmate::platform
