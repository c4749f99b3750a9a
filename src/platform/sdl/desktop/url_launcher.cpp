#include "platform/sdl/url_opener.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/log.h"

namespace stackmate::platform::sdl {
namespace {

// The program's path: `opener` itself when it names a path, else the first executable in PATH.
std::string ResolveProgram(const std::string& opener) {
    if (opener.find('/') != std::string::npos)
        return access(opener.c_str(), X_OK) == 0 ? opener : "";
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        const std::string candidate = (std::filesystem::path(dir) / opener).string();
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

}  // namespace

bool OpenUrlWith(const std::string& opener, const std::string& url) {
    if (!IsWebUrl(url)) {
        LogWarning("refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    const std::string program = ResolveProgram(opener);
    if (program.empty()) {
        LogWarning("cannot open \"" + url + "\": " + opener + " not found");
        return false;
    }
    // The grandchild reports a failed exec through a close-on-exec pipe: end of file means the
    // opener started. The middle child exits at once, so no zombie is left behind.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                          nullptr};
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        // The opener inherits none of the game's files or sockets.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execv(argv[0], argv);
            const int error = errno;
            [[maybe_unused]] ssize_t n = write(report[1], &error, sizeof error);
            _exit(127);
        }
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] ssize_t n = write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do
        got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        LogWarning("cannot open \"" + url + "\": " + program + " failed to start");
        return false;
    }
    return true;
}

}  // namespace stackmate::platform::sdl
