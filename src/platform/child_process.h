#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace stackmate::platform {

// Another program run with pipes to its standard input and output (its standard error is this
// program's), spoken to line by line: a match between two builds runs each side in its own
// process. The child ends with this object: its input is closed, and it is killed when it has
// not ended a moment later.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv` (argv[0] looked up on the PATH when it has no slash); false with `error`
    // naming the program and the system's reason.
    bool Start(const std::vector<std::string>& argv, std::string& error);
    // Writes `line` and a line feed; false when the child no longer reads.
    bool WriteLine(const std::string& line);
    // The next line the child writes (without its line end); false at the end of its output or
    // when `timeoutMs` passes first, with `error` saying which.
    bool ReadLine(std::string& line, int timeoutMs, std::string& error);
    bool Started() const { return pid_ > 0; }

  private:
    void Finish();
    pid_t pid_ = -1;
    int in_ = -1;   // the child's standard input (written here)
    int out_ = -1;  // the child's standard output (read here)
    std::string buffer_;
    std::string program_;
};

}  // namespace stackmate::platform
