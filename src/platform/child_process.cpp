/*
 * Runs one child program at a time and talks to it in lines over two pipes, one to its standard
 * input and one from its standard output. Start sets up the pipes and the process, WriteLine and
 * ReadLine use them, and Finish closes them and reaps the child. Start and the destructor both
 * call Finish, so an earlier child is ended first. Output received beyond the line last returned
 * waits in buffer_.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace stackmate::platform {

namespace {
std::string SystemReason(int code) {
    return std::strerror(code);
}
}  // namespace

ChildProcess::~ChildProcess() {
    Finish();
}

bool ChildProcess::Start(const std::vector<std::string>& argv, std::string& error) {
    Finish();
    if (argv.empty()) {
        error = "no program to start";
        return false;
    }
    program_ = argv[0];
    // A child that stops reading must not end this program by the signal of a broken pipe:
    // the write fails instead and is reported.
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2], fromChild[2];
    // Close-on-exec keeps the raw pipe ends out of the child, while the copies made by adddup2
    // stay open. If the child inherited the write end of its own input, closing in_ would never
    // give it end of input.
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        error = "cannot start " + program_ + ": " + SystemReason(errno);
        return false;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        error = "cannot start " + program_ + ": " + SystemReason(errno);
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns the error code itself, so code and not errno explains a failure.
    const int code = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here: while this process held fromChild[1], reads would never
    // report the end of the child's output.
    close(toChild[0]);
    close(fromChild[1]);
    if (code != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        error = "cannot start " + program_ + ": " + SystemReason(code);
        return false;
    }
    pid_ = pid;
    in_ = toChild[1];
    out_ = fromChild[0];
    buffer_.clear();
    return true;
}

bool ChildProcess::WriteLine(const std::string& line) {
    if (in_ < 0) return false;
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from done.
        const ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ChildProcess::ReadLine(std::string& line, int timeoutMs, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // Looked up before the deadline, so a line already buffered is returned even with a
        // timeout of 0.
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            line = buffer_.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer_.erase(0, end + 1);
            return true;
        }
        if (out_ < 0) {
            error = program_ + " is not running";
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            error = program_ + " did not answer within " + std::to_string(timeoutMs) + " ms";
            return false;
        }
        pollfd watch{out_, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked above
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the output; an unfinished last line stays in buffer_ and is not
        // returned.
        if (n <= 0) {
            error = program_ + " ended its output";
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

void ChildProcess::Finish() {
    if (in_ >= 0) close(in_);
    in_ = -1;
    if (out_ >= 0) close(out_);
    out_ = -1;
    if (pid_ <= 0) return;
    // Its input closed, a well-behaved child ends by itself; one that does not is killed.
    for (int i = 0; i < 100; ++i) {
        // WNOHANG returns at once while the child runs; 100 tries 20 ms apart give it about 2
        // seconds.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    // A killed child still has to be waited for, or it would remain as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace stackmate::platform
