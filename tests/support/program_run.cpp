/*
 * Runs a shell command with its output sent to files, then reads those files back into a
 * ProgramRun that tests can search by line or prefix.
 */
#include "support/program_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace stackmate::test {

bool ProgramRun::Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t ProgramRun::Count(const std::string& prefix) const {
    // rfind with position 0 can match only at the start of the line.
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

ProgramRun RunProgram(const std::string& command, const std::filesystem::path& folder,
                      const std::string& output) {
    const std::string out = (folder / "stdout").string(), err = (folder / "stderr").string();
    // When output goes elsewhere this file is not written, and lines left by an earlier run in the
    // folder would be taken for this one's.
    std::filesystem::remove(out);
    // Standard input is empty unless the command redirects its own.
    const std::string line =
        "exec </dev/null; " + command + " >" + (output.empty() ? out : output) + " 2>" + err;
    ProgramRun run;
    const int raw = std::system(line.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream o(out);
    for (std::string text; std::getline(o, text);)
        run.lines.push_back(text);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    run.error = text.str();
    return run;
}

}  // namespace stackmate::test
