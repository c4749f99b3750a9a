/*
 * Runs a private PostgreSQL server as a child process. The constructor makes a temporary folder,
 * picks a port, has initdb fill the folder, starts the server and creates the database. Both
 * programs go through RunAsOwner, which gives up root first and adds their output to one log file.
 * The process id is positive while there is a server to stop, and Stop and Start use it to tell
 * whether they have work to do.
 */
#include "support/online/postgres_process.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace stackmate::test {

namespace {

namespace fs = std::filesystem;

// Port 0 lets the kernel choose a free port. The acceptor closes on return, which releases the
// port for the server to bind.
unsigned short FreePort() {
    boost::asio::io_context ioc;
    boost::asio::ip::tcp::acceptor acceptor(
        ioc, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

// PQping needs no valid login. A server that is still starting up refuses connections and does not
// count as answering.
bool Answers(const std::string& url) {
    return PQping(url.c_str()) == PQPING_OK;
}

}  // namespace

std::string PostgresProcess::BinaryFolder() {
    // Debian keeps each major version's programs apart; the newest installed serves.
    std::error_code ec;
    std::string best;
    // The error_code overloads keep a missing folder from throwing: the loop ends at once and the
    // result is empty.
    for (auto it = fs::directory_iterator("/usr/lib/postgresql", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path bin = it->path() / "bin";
        if (::access((bin / "postgres").c_str(), X_OK) == 0 &&
            ::access((bin / "initdb").c_str(), X_OK) == 0 && bin.string() > best)
            best = bin.string();
    }
    return best;
}

// Each early return leaves started_ false. The folder is remembered as soon as it exists, so the
// destructor removes it even when a later step fails.
PostgresProcess::PostgresProcess() {
    if (!Available()) return;
    char folder[] = "/tmp/stackmate-postgres-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    // The folder must change hands before initdb runs, because initdb writes to it as the new
    // owner.
    if (::geteuid() == 0) {
        const passwd* owner = ::getpwnam("postgres");
        if (owner == nullptr) owner = ::getpwnam("nobody");
        if (owner == nullptr) return;
        uid_ = owner->pw_uid;
        gid_ = owner->pw_gid;
        if (::chown(folder, uid_, gid_) != 0) return;
    }
    port_ = FreePort();
    const std::string bin = BinaryFolder();
    if (RunAsOwner(bin + "/initdb",
                   {"-D", folder_ + "/data", "-U", "stackmate", "--auth=trust", "-E", "UTF8",
                    "--no-sync", "--locale=C"},
                   true) != 0)
        return;
    if (!Start()) return;
    // Connects to the database "postgres", which initdb creates, because "stackmate" does not
    // exist yet.
    PGconn* admin = PQconnectdb(
        ("postgresql://stackmate@127.0.0.1:" + std::to_string(port_) + "/postgres").c_str());
    PGresult* made = PQexec(admin, "CREATE DATABASE stackmate");
    started_ = PQresultStatus(made) == PGRES_COMMAND_OK;
    PQclear(made);
    PQfinish(admin);
}

PostgresProcess::~PostgresProcess() {
    Stop();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::string PostgresProcess::Url() const {
    return "postgresql://stackmate@127.0.0.1:" + std::to_string(port_) + "/stackmate";
}

int PostgresProcess::RunAsOwner(const std::string& program,
                                const std::vector<std::string>& arguments, bool wait) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opened before the change of user; the open descriptors stay usable afterwards and
        // through execv.
        const int log = ::open((folder_ + "/log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        // The user is changed last: without root the process could no longer change its groups.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0))
            std::_Exit(126);
        // argv points into these strings, so args must not change once the pointers are taken.
        std::vector<std::string> args = {program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    if (!wait) return pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PostgresProcess::Start() {
    if (pid_ > 0) return true;
    // The Unix socket goes into the cluster's own folder, where its owner may write.
    pid_ = RunAsOwner(BinaryFolder() + "/postgres",
                      {"-D", folder_ + "/data", "-p", std::to_string(port_), "-k", folder_, "-c",
                       "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                       "full_page_writes=off", "-c", "max_connections=200"},
                      false);
    const std::string probe =
        "postgresql://stackmate@127.0.0.1:" + std::to_string(port_) + "/postgres";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (Answers(probe)) return true;
        int status = 0;
        // The server ended by itself. It has been reaped here, so the id is forgotten and Stop
        // cannot signal another process that gets the same number.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void PostgresProcess::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGINT);  // fast shutdown: open connections are cut
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string PostgresProcess::Log() const {
    std::ifstream in(folder_ + "/log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace stackmate::test
