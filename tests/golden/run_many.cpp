// Preloaded into a program (LD_PRELOAD), runs the program's main once per line of a job list,
// each run in a child forked from the program once it has started: its shared libraries are
// mapped and its static objects built once, and every run still begins from that same fresh
// state, as a new process would. The golden corpus runs stackmate-cli this way thousands of
// times; starting the program was most of the time it took.
//
//   RUN_MANY_JOBS=FILE LD_PRELOAD=.../libgolden_run_many.so PROGRAM
//
// FILE holds one run per line: the output file, then the run's arguments, separated by tabs.
// A run's standard output goes to its output file, followed by a last line "exit STATUS" (128 +
// the signal's number when a signal ended it, as a shell reports it); its standard input and
// error are /dev/null. The arguments PROGRAM was started with are not used. Without
// RUN_MANY_JOBS the program runs as usual.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace stackmate::golden {
namespace {

using MainFunction = int (*)(int, char**, char**);
constexpr const char* JOBS_VARIABLE = "RUN_MANY_JOBS";

MainFunction programMain = nullptr;

std::vector<std::string> TabFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The child's side of one run: never returns.
[[noreturn]] void RunInChild(const char* program, std::vector<std::string>& arguments, int output) {
    const int nothing = open("/dev/null", O_RDWR);
    if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
        dup2(nothing, STDERR_FILENO) < 0)
        _exit(127);
    close(nothing);
    close(output);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::exit(programMain(static_cast<int>(argv.size()) - 1, argv.data(), environ));
}

// The status a shell gives for the child's end.
int ShellStatus(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return 255;
}

// One run: false, with the reason on standard error, when it could not be made.
bool RunJob(const char* program, const std::string& line) {
    std::vector<std::string> fields = TabFields(line);
    const std::string path = fields.front();
    fields.erase(fields.begin());
    const int output = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (output < 0) {
        std::perror(("run_many: cannot write " + path).c_str());
        return false;
    }
    const pid_t child = fork();
    if (child == 0) RunInChild(program, fields, output);
    int waitStatus = 0;
    if (child < 0 || waitpid(child, &waitStatus, 0) != child) {
        std::perror(("run_many: cannot run the job of " + path).c_str());
        close(output);
        return false;
    }
    const std::string end = "exit " + std::to_string(ShellStatus(waitStatus)) + "\n";
    const bool ended = write(output, end.data(), end.size()) == ssize_t(end.size());
    if (!ended) std::perror(("run_many: cannot write " + path).c_str());
    close(output);
    return ended;
}

// Replaces the program's main while RUN_MANY_JOBS is set.
int RunMany(int, char** argv, char**) {
    const std::string jobs = std::getenv(JOBS_VARIABLE);
    // The runs see the environment the program would have seen without this library.
    unsetenv(JOBS_VARIABLE);
    unsetenv("LD_PRELOAD");
    std::ifstream in(jobs);
    if (!in) {
        std::fprintf(stderr, "run_many: cannot read the job list %s\n", jobs.c_str());
        return 1;
    }
    std::fflush(nullptr);  // nothing buffered may be written twice by the children
    int done = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        if (!RunJob(argv[0], line)) return 1;
        ++done;
    }
    if (done == 0) {
        std::fprintf(stderr, "run_many: the job list %s is empty\n", jobs.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace stackmate::golden

// The C library calls the program's main from here, after every static constructor ran.
extern "C" int __libc_start_main(stackmate::golden::MainFunction main, int argc, char** argv,
                                 void (*init)(), void (*fini)(), void (*rtldFini)(),
                                 void* stackEnd) {
    using Start = int (*)(stackmate::golden::MainFunction, int, char**, void (*)(), void (*)(),
                          void (*)(), void*);
    const auto start = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "__libc_start_main"));
    if (std::getenv(stackmate::golden::JOBS_VARIABLE)) {
        stackmate::golden::programMain = main;
        main = &stackmate::golden::RunMany;
    }
    return start(main, argc, argv, init, fini, rtldFini, stackEnd);
}
