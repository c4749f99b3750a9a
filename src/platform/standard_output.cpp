#include "platform/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace stackmate::platform {

bool StandardOutputWritten(std::string& reason) {
    errno = 0;
    std::cout.flush();
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!failed) return true;
    reason = errno != 0 ? std::strerror(errno) : "write error";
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
