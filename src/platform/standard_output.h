#pragma once

#include <string>
#include <string_view>

// The programs' standard output: a write that fails (a full disk, a closed pipe, /dev/full) is
// an error of the program, never a silent success.
namespace stackmate::platform {

// Flushes standard output and tells whether everything written to it so far arrived; false with
// `reason` (the system's words, such as "No space left on device") when a write failed.
bool StandardOutputWritten(std::string& reason);

// The end of a program that exits with `status`: flushes and closes standard output. When that
// or an earlier write failed, writes "PROGRAM: cannot write standard output: reason" on standard
// error and returns 1 (or `status` when that already is a failure); else returns `status`.
int FinishStandardOutput(std::string_view program, int status);

}  // namespace stackmate::platform
