#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace stackmate {

// One run of a command line: its exit status, its standard output by lines and its errors.
struct CliRun {
    int status = -1;
    std::vector<std::string> lines;  // stdout
    std::string error;               // stderr

    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    size_t Count(const std::string& prefix) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

// Runs `command` through the shell with its output caught in files of `dir`.
inline CliRun RunCommand(const std::string& command, const std::filesystem::path& dir) {
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    CliRun run;
    const int raw = std::system((command + " >" + out + " 2>" + err).c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream o(out);
    for (std::string line; std::getline(o, line);)
        run.lines.push_back(line);
    std::ifstream e(err);
    std::stringstream text;
    text << e.rdbuf();
    run.error = text.str();
    return run;
}

}  // namespace stackmate
