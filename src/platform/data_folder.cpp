/*
 * Each operation takes a name relative to the root, turns it into a full path through Resolve, and
 * gives up with false or nothing when Resolve refuses the name. Past that check, the content work
 * is handed to the helpers of file_io, while listing, deleting and time stamps are done here. The
 * root path is the only state, so each call looks at the disk afresh.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/file_io.h"
#include "platform/log.h"

namespace stackmate::platform {
namespace fs = std::filesystem;
namespace {

// '*' matches any run of characters, '?' any one character; everything else itself.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    // Greedy match with one step back: on a mismatch the last '*' takes one more character and
    // matching resumes after it. For "aXbXc" against "a*Xc", the first X matches, b against c
    // fails, the star grows to "Xb", and "Xc" then matches the end. Earlier stars need no second
    // try.
    while (n < name.size()) {
        // Tested before the literal case, so that a '*' in the name cannot use up the pattern's
        // '*' as a plain character.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run; any other remainder means that the name was too short.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::chrono::system_clock::time_point ToTimePoint(int64_t seconds, uint32_t nanoseconds) {
    // The clock's own tick may be coarser than a nanosecond, so the sum needs an explicit cast.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

fs::path DataFolder::DefaultRoot() {
    return UserFolder("XDG_DATA_HOME", ".local/share") / "stackmate";
}

// Judges the name alone and never touches the disk, so the path returned need not exist.
std::optional<fs::path> DataFolder::Resolve(std::string_view name) const {
    const std::optional<fs::path> relative = SafeRelativePath(name);
    if (!relative) return std::nullopt;
    return root_ / *relative;
}

bool DataFolder::CreateFolder(std::string_view folder) {
    const auto path = Resolve(folder);
    if (!path) return false;
    std::error_code error;
    fs::create_directories(*path, error);
    // create_directories also returns false for a folder that was there before, so success is
    // judged by what stands at the path now.
    return fs::is_directory(*path, error);
}

bool DataFolder::Exists(std::string_view file) const {
    const auto path = Resolve(file);
    std::error_code error;
    return path && fs::exists(*path, error);
}

std::vector<std::string> DataFolder::List(std::string_view folder, std::string_view pattern) const {
    std::vector<std::string> names;
    // Resolve refuses an empty name, hence the separate case for the root.
    const auto path = folder.empty() ? std::optional<fs::path>(root_) : Resolve(folder);
    if (!path) return names;
    std::error_code error;
    // A missing or unreadable folder sets the error at once and gives an empty list.
    for (fs::directory_iterator it(*path, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::string name = it->path().filename().string();
        if (!IsTemporaryFileName(name) && MatchesPattern(name, pattern))
            names.push_back(std::move(name));
    }
    // Directory iteration has no defined order.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> DataFolder::Read(std::string_view file) const {
    const auto path = Resolve(file);
    if (!path) return std::nullopt;
    return ReadWholeFile(*path);
}

bool DataFolder::Write(std::string_view file, std::string_view content) {
    std::string error;
    if (Write(file, content, error)) return true;
    LogError(error);
    return false;
}

bool DataFolder::Write(std::string_view file, std::string_view content, std::string& error) {
    const auto path = Resolve(file);
    // A name such as "saves/" resolves but ends in no file name, so it is refused here.
    if (!path || !path->has_filename()) {
        error = "cannot write " + std::string(file) + ": not a file name of the data folder";
        return false;
    }
    return WriteFileAtomically(*path, content, error);
}

bool DataFolder::Delete(std::string_view file) {
    const auto path = Resolve(file);
    std::error_code error;
    // Folders are refused, since fs::remove would also delete an empty one.
    if (!path || !fs::is_regular_file(*path, error)) return false;
    if (!fs::remove(*path, error)) return false;
    NotifyStoredFilesChanged();
    return true;
}

std::optional<std::string> DataFolder::SetAside(std::string_view file) {
    const auto path = Resolve(file);
    if (!path) return std::nullopt;
    std::string error;
    const std::optional<fs::path> aside = SetFileAside(*path, true, error);
    if (!aside) {
        LogError(error);
        return std::nullopt;
    }
    // Rebuilt from the caller's name, so the result can be passed back to this class: "a/b.rpl"
    // gives "a/b.damaged.rpl", not a full path.
    const fs::path relative = fs::path(file).parent_path() / aside->filename();
    return relative.string();
}

void DataFolder::RemoveStaleTemporaryFiles() {
    std::error_code error;
    if (!fs::is_directory(root_, error)) return;
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function. Only the root and its direct folders are visited, and linked folders are skipped.
    platform::RemoveStaleTemporaryFiles(root_);
    for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error))
        if (std::error_code kind; it->is_directory(kind) && !it->is_symlink(kind))
            platform::RemoveStaleTemporaryFiles(it->path());
}

std::optional<std::chrono::system_clock::time_point> DataFolder::CreationTime(
    std::string_view file) const {
    const auto path = Resolve(file);
    if (!path) return std::nullopt;
#ifdef STATX_BTIME
    struct statx info {};
    if (::statx(AT_FDCWD, path->c_str(), 0, STATX_BTIME | STATX_CTIME, &info) == 0) {
        // statx can succeed without a birth time; the returned mask tells whether the field was
        // filled.
        const statx_timestamp& stamp =
            (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
        return ToTimePoint(stamp.tv_sec, stamp.tv_nsec);
    }
    return std::nullopt;
#else
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0) return std::nullopt;
    return ToTimePoint(info.st_ctim.tv_sec, static_cast<uint32_t>(info.st_ctim.tv_nsec));
#endif
}

}  // namespace stackmate::platform
