#pragma once

#include <filesystem>
#include <string>

#include "support/program_run.h"

namespace stackmate {

// One run of a command line (the shared program runner of the tests).
using CliRun = test::ProgramRun;

// Runs `command` through the shell with its output caught in files of `dir`.
inline CliRun RunCommand(const std::string& command, const std::filesystem::path& dir) {
    return test::RunProgram(command, dir);
}

}  // namespace stackmate
