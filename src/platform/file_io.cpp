#include "platform/file_io.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

bool IsTemporaryFileName(std::string_view fileName) {
    return fileName.size() > 5 && fileName.front() == '.' && fileName.ends_with(".tmp");
}

std::optional<fs::path> SafeRelativePath(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_path()) return std::nullopt;
    for (const fs::path& part : path)
        if (part == "..") return std::nullopt;
    return path;
}

fs::path UserFolder(const char* xdgVariable, const char* homeRelativeFallback) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && xdg[0] == '/') return fs::path(xdg);
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return fs::path(home ? home : ".") / homeRelativeFallback;
}

namespace {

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

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // Best effort: some file systems cannot sync a folder.
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view content) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string name = ".";
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter++);
    name += ".tmp";
    const fs::path temporary = folder / name;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogError("cannot write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    int error = 0;
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        LogError("cannot write " + path.string() + ": " + std::strerror(error));
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace stackmate::platform
