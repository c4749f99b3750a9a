#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stackmate::test {

// What one run of a program printed and how it ended.
struct ProgramRun {
    int status = -1;                 // exit status; -1 when it did not exit normally
    std::vector<std::string> lines;  // standard output, line by line
    std::string error;               // standard error

    bool Has(const std::string& line) const;
    // The number of output lines that start with `prefix`.
    size_t Count(const std::string& prefix) const;
};

// Runs `command` through the shell with its standard output and error kept in files of
// `folder`; with `output` given (such as "/dev/full"), standard output goes there instead.
ProgramRun RunProgram(const std::string& command, const std::filesystem::path& folder,
                      const std::string& output = "");

}  // namespace stackmate::test
