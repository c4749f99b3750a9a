#include "platform/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace stackmate::platform {
namespace {

// The cause of the first failed write, kept because a stream that failed once reports only
// that it did.
std::string firstFailure;

}  // namespace

bool StandardOutputWritten(std::string& reason) {
    // A write that failed before (a flush of std::endl) left its cause in errno.
    const int earlier = errno;
    if (firstFailure.empty()) {
        errno = 0;
        std::cout.flush();
        const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
        if (!failed) return true;
        const int cause = errno != 0 ? errno : earlier;
        firstFailure = cause != 0 ? std::strerror(cause) : "write error";
    }
    reason = firstFailure;
    return false;
}

int FinishStandardOutput(std::string_view program, int status) {
    std::string reason;
    bool written = StandardOutputWritten(reason);
    errno = 0;
    if (std::fclose(stdout) != 0 && written) {
        written = false;
        reason = errno != 0 ? std::strerror(errno) : "write error";
    }
    if (written) return status;
    std::cerr << program << ": cannot write standard output: " << reason << "\n";
    return status != 0 ? status : 1;
}

}  // namespace stackmate::platform
