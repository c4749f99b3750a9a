#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace stackmate::test {

// A PostgreSQL server for the tests alone: a cluster made by initdb in a temporary folder,
// listening on a free loopback port, with a database "stackmate" for the user "stackmate"
// (trust authentication on loopback). Run as root, the cluster belongs to the user "postgres"
// (or "nobody"), since PostgreSQL refuses to run as root. Stopped by its process id and
// removed when the object goes. Not made when PostgreSQL is not installed (Available()).
class PostgresProcess {
  public:
    PostgresProcess();
    ~PostgresProcess();
    PostgresProcess(const PostgresProcess&) = delete;
    PostgresProcess& operator=(const PostgresProcess&) = delete;

    // The folder of the installed server programs, or "" when there is none.
    static std::string BinaryFolder();
    static bool Available() { return !BinaryFolder().empty(); }
    // True once the cluster was made and answers.
    bool Started() const { return started_; }
    std::string Url() const;
    unsigned short Port() const { return port_; }
    // Stops the server (fast shutdown, waited for): connections fail until Start.
    void Stop();
    // Starts it again on the same port and folder; true once it answers.
    bool Start();
    // What the server logged (for a test's failure message).
    std::string Log() const;

  private:
    // Runs the program as the cluster's owner; its exit status, or the process id with `wait`
    // false.
    int RunAsOwner(const std::string& program, const std::vector<std::string>& arguments,
                   bool wait);

    std::string folder_;
    unsigned short port_ = 0;
    pid_t pid_ = -1;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool started_ = false;
};

}  // namespace stackmate::test
