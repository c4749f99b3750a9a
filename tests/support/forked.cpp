/*
 * Runs a function in a forked child under a file size limit and carries its answer back in the
 * exit status, 0 for true and 1 for false.
 */
#include "support/forked.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace stackmate::test {

std::optional<bool> RunWithFileSizeLimit(size_t maxFileBytes, const std::function<bool()>& fn) {
    // The limit is set in the child, so the caller keeps its own.
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        const rlimit limit{maxFileBytes, maxFileBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(fn() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

}  // namespace stackmate::test
