/*
 * Reads files whole or up to a limit, checks names, keeps damaged files aside, and replaces files
 * so that readers see either the old or the new content. A write goes from WriteFileAtomically to
 * WriteAtomically, which finds the real target, clears leftovers, fills and syncs a temporary file
 * and renames it; the stored-files listener is called only after that succeeds. The temporary name
 * built in WriteAtomically is parsed again by TemporaryFileOwner, so the two must change together.
 * The listener and the counter in those names are shared by the whole process.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace stackmate::platform {
namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file sets the fail bit of `content`, not of `in`, so it is returned as an empty
    // string and not taken for an error.
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

std::optional<std::string> ReadWholeFile(const fs::path& path, size_t limit, uintmax_t& size) {
    size = 0;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The size of the open file, and no more than one byte past the limit read even if it grows.
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 when the position cannot be had.
    if (end < 0) return std::nullopt;
    if (static_cast<uintmax_t>(end) > limit) {
        size = static_cast<uintmax_t>(end);
        return std::nullopt;
    }
    // The extra byte reveals growth: with a limit of 10 and a file of 10 bytes, 11 are asked for,
    // and getting 11 means that the file is now too large.
    std::string content(static_cast<size_t>(end) + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A read that comes up short is the normal case and sets only the end and fail bits; bad()
    // singles out a real read error.
    if (in.bad()) return std::nullopt;
    content.resize(static_cast<size_t>(in.gcount()));
    if (content.size() > limit) {  // it grew while it was read
        size = content.size();
        return std::nullopt;
    }
    return content;
}

// Works on the stream's buffer directly, so the end of input does not show in the flags of `in`;
// callers must go by the result. With a limit of 3, "abcde" gives "abc" with `tooLong` set, and
// the next call starts after the line feed.
bool ReadBoundedLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return false;
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    // A last line without a line feed still counts as a line; only input with nothing left gives
    // false.
    return any;
}

std::optional<fs::path> SetFileAside(const fs::path& file, bool move, std::string& error) {
    constexpr int MAX_ASIDE = 100;
    const std::string stem = file.stem().string(), extension = file.extension().string();
    for (int n = 1; n <= MAX_ASIDE; ++n) {
        std::string name = stem;
        name += ".damaged";
        if (n > 1) {
            name += '-';
            name += std::to_string(n);
        }
        name += extension;
        const fs::path aside = file.parent_path() / name;
        // Neither a link nor a copy replaces a file that is there already.
        if (move) {
            // link() fails with EEXIST when the name is taken, where rename() would replace the
            // earlier file. For a moment the file has both names, so a failure never leaves it
            // without one.
            if (::link(file.c_str(), aside.c_str()) == 0) {
                if (::unlink(file.c_str()) == 0) return aside;
                error = "cannot move " + file.string() + " aside: " + std::strerror(errno);
                ::unlink(aside.c_str());
                return std::nullopt;
            }
        } else {
            std::error_code copyError;
            if (fs::copy_file(file, aside, fs::copy_options::none, copyError)) return aside;
            // Puts the copy's error where link() leaves its own, so that one check below serves
            // both ways.
            errno = copyError.value();
            std::error_code ignored;
            // With EEXIST the file at `aside` is an earlier damaged copy and must stay.
            if (errno != EEXIST) fs::remove(aside, ignored);  // a copy cut short (a full disk)
        }
        // Only a taken name is worth another number; other errors end the search.
        if (errno != EEXIST) {
            error = "cannot keep " + file.string() + " aside as " + aside.string() + ": " +
                    std::strerror(errno);
            return std::nullopt;
        }
    }
    error = "cannot keep " + file.string() + " aside: " + std::to_string(MAX_ASIDE) +
            " damaged copies are kept already";
    return std::nullopt;
}

bool IsTemporaryFileName(std::string_view fileName) {
    // The shortest match has six characters, as ".a.tmp". This is looser than TemporaryFileOwner:
    // such a name is hidden from listings but not removed, as it holds no process id.
    return fileName.size() > 5 && fileName.front() == '.' && fileName.ends_with(".tmp");
}

std::optional<fs::path> SafeRelativePath(std::string_view name) {
    // System calls end a path at the first NUL, so the file opened would differ from the name
    // checked.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_path()) return std::nullopt;
    // Compared by whole components: "a..b" passes, while "a/../b" is refused although it would
    // stay inside.
    for (const fs::path& part : path)
        if (part == "..") return std::nullopt;
    return path;
}

fs::path UserFolder(const char* xdgVariable, const char* homeRelativeFallback) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && xdg[0] == '/') return fs::path(xdg);
    const char* home = std::getenv("HOME");
    // Without an absolute HOME the password database is asked, and the current folder is the last
    // resort.
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return fs::path(home ? home : ".") / homeRelativeFallback;
}

namespace {

// Built on first use, so it is ready even for a call made during static initialisation.
std::function<void()>& StoredFilesListener() {
    static std::function<void()> listener;
    return listener;
}

// write() may take only part of the content, so the rest is offered again until none is left. On
// failure errno is left for the caller to read.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Syncing a file does not cover its entry in the folder, so a rename needs this to outlast a power
// loss. Failure is ignored because the new file is already in place.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // Best effort: some file systems cannot sync a folder.
    ::close(fd);
}

// The process id in the name of a temporary file that WriteFileAtomically makes
// (".<name>.<pid>-<n>.tmp"), or 0 when the name is not one of ours.
pid_t TemporaryFileOwner(std::string_view fileName) {
    if (!IsTemporaryFileName(fileName)) return 0;
    fileName.remove_suffix(4);  // ".tmp"
    // The last dot is used because the target's name may hold dots: ".save.rpl.412-7.tmp" gives
    // the stamp "412-7", thus process 412 and counter 7.
    const size_t dot = fileName.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) return 0;
    const std::string_view stamp = fileName.substr(dot + 1);
    const size_t dash = stamp.find('-');
    if (dash == std::string_view::npos) return 0;
    pid_t pid = 0;
    unsigned counter = 0;
    const std::string_view pidText = stamp.substr(0, dash), counterText = stamp.substr(dash + 1);
    const auto [pidEnd, pidError] =
        std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    const auto [counterEnd, counterError] =
        std::from_chars(counterText.data(), counterText.data() + counterText.size(), counter);
    // Both numbers must use up their whole text, so "412x-7" is not ours. The id must be positive,
    // since kill() takes 0 and negative values for groups of processes.
    if (pidError != std::errc() || pidEnd != pidText.data() + pidText.size() ||
        counterError != std::errc() || counterEnd != counterText.data() + counterText.size() ||
        pid <= 0)
        return 0;
    return pid;
}

}  // namespace

void RemoveStaleTemporaryFiles(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t owner = TemporaryFileOwner(it->path().filename().string());
        // Another thread of this process may be in the middle of writing its own temporary file.
        if (owner == 0 || owner == ::getpid()) continue;
        // Signal 0 only asks whether the process exists. Failure with EPERM means that it runs
        // under another user, so only ESRCH marks the file as stale.
        if (::kill(owner, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
        }
    }
}

namespace {

// The file a write of `path` must replace: `path` itself, or, when it is a symbolic link, the
// file the link leads to (through every link on the way), so that a write keeps the link and
// reaches the file it names, as writing into the link would.
fs::path WriteTarget(const fs::path& path) {
    constexpr int MAX_LINKS = 40;  // as the system's own limit on a path's links
    fs::path target = path;
    std::error_code error;
    for (int i = 0; i < MAX_LINKS && fs::is_symlink(target, error); ++i) {
        const fs::path next = fs::read_symlink(target, error);
        if (error) break;
        // A relative link counts from the folder that holds it: "/d/a" leading to "b/c" gives
        // "/d/b/c".
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// The atomic write; false with `reason` saying why.
bool WriteAtomically(const fs::path& linkOrFile, std::string_view content, std::string& reason) {
    // Atomic, so that two threads writing the same file get different temporary names.
    static std::atomic<unsigned> counter{0};
    const fs::path path = WriteTarget(linkOrFile);
    // The temporary file goes into the target's own folder because rename() cannot cross file
    // systems. A bare file name has no parent, hence ".".
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError) {
        reason = "cannot create the folder " + folder.string() + ": " + folderError.message();
        return false;
    }
    RemoveStaleTemporaryFiles(folder);
    std::string name = ".";
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter++);
    name += ".tmp";
    const fs::path temporary = folder / name;
    // O_EXCL makes a name that already exists an error, so another file is never written into.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    int failure = 0;
    // The content must be on disk before the rename; otherwise a crash could leave the new name on
    // an incomplete file. The first errno is kept, as the later close and unlink may overwrite it.
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && !failure) failure = errno;
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure) {
        ::unlink(temporary.c_str());
        reason = std::strerror(failure);
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace

void SetStoredFilesListener(std::function<void()> listener) {
    StoredFilesListener() = std::move(listener);
}

void NotifyStoredFilesChanged() {
    // Calling an empty std::function throws, so having no listener is checked for.
    if (StoredFilesListener()) StoredFilesListener()();
}

bool WriteFileAtomically(const fs::path& path, std::string_view content, std::string& error) {
    std::string reason;
    if (WriteAtomically(path, content, reason)) {
        NotifyStoredFilesChanged();
        return true;
    }
    // Names the path the caller gave, even when a link led the write elsewhere.
    error = "cannot write " + path.string() + ": " + reason;
    return false;
}

bool WriteFileAtomically(const fs::path& path, std::string_view content) {
    std::string error;
    if (WriteFileAtomically(path, content, error)) return true;
    LogError(error);
    return false;
}

}  // namespace stackmate::platform
