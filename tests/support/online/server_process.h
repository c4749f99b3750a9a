#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>

namespace stackmate::test {

// A stackmate-server child process on a free loopback port, stopped by its id (SIGTERM) when
// the object goes. Its standard error is kept in a file of its own (Log()). The environment
// may change what runs: STACKMATE_TEST_SERVER names another server program (an older build, to
// see a test fail before a fix), and STACKMATE_SERVER_IO_THREADS (or the build's default, 4 in
// the sanitizer build) runs it with that many I/O threads unless the test gives --io-threads.
// It keeps no database (--database none) unless the test gives --database.
class ServerProcess {
  public:
    // `openFileLimit`: the child's hard and soft limit of open files (0 leaves it).
    explicit ServerProcess(std::vector<std::string> extraArguments = {}, int openFileLimit = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ != 0; }
    unsigned short Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    // Sends SIGTERM (and SIGCONT, should it be stopped) and waits; the exit status, or -1 when
    // it did not exit normally.
    int Stop();
    // Waits up to `limit` for the server to end by itself: its exit status, -1 when it did not
    // exit normally, or -2 when it still runs.
    int WaitForExit(std::chrono::milliseconds limit);
    // What the server wrote on its standard error so far.
    std::string Log() const;

  private:
    pid_t pid_ = -1;
    unsigned short port_ = 0;
    std::string logFile_;
};

// The number of descriptors the process `pid` has open, and its CPU time (user and system).
int OpenDescriptors(pid_t pid);
std::chrono::milliseconds CpuTime(pid_t pid);
// The resident memory of the process `pid` in bytes.
long long ResidentBytes(pid_t pid);
// The value of the metric `name` in a /metrics text, or -1 when it is missing.
long long MetricValue(const std::string& metrics, const std::string& name);

// A redis-server child process for the tests alone: a free loopback port, a temporary folder,
// nothing saved; stopped by its id when the object goes. Not started when redis-server is not
// installed (Available() says so).
class RedisProcess {
  public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    static bool Available();
    // True once it answers on its port.
    bool Started() const { return started_; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    unsigned short Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    // Stops it now (SIGTERM, waited for; a process stopped by SIGSTOP is woken to end).
    void Stop();

  private:
    pid_t pid_ = -1;
    unsigned short port_ = 0;
    std::string folder_;
    bool started_ = false;
};

// A finished command's exit status and standard output.
struct CommandRun {
    int status = -1;
    std::string out;
};
// `COMMAND` run through the shell to its end.
CommandRun RunCommand(const std::string& command);
// `stackmate-cli bots ARGUMENTS`, its standard error dropped.
CommandRun RunBots(const std::string& arguments);

// A plain HTTP GET of `target` on the loopback port: the response body ("" on failure).
std::string HttpGet(unsigned short port, const std::string& target);

// A WebSocket peer written against the wire protocol alone, reading with a time limit.
class WireClient {
  public:
    // `from`: the loopback address to connect from (127.0.0.1 unless given).
    explicit WireClient(unsigned short port, const std::string& from = "");
    bool Connected() const { return connected_; }
    void Send(const std::string& text);
    // The next text frame, or nothing when the connection closed or `wait` ran out (after
    // which the client reads nothing more).
    std::optional<std::string> Receive(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // True when the server closes the connection within `wait` (frames before it are skipped).
    bool ClosedByServer(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // The code of the server's close frame (0 before one came, or when the socket was cut).
    int CloseCode() const { return ws_.reason().code; }
    // Closes from this side with a close frame.
    void Close();
    // Sends a ping frame (answered by the server's pong, read with the next frame).
    bool Ping();
    // Writes `bytes` on the connection as they are: frames made by hand.
    bool SendRaw(const std::string& bytes);

  private:
    boost::asio::io_context ioc_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_{ioc_};
    bool connected_ = false;
    bool closed_ = false;
    bool gaveUp_ = false;
};

// A client on `port` that has said hello as `name` and been answered (checked as it goes).
std::unique_ptr<WireClient> GreetedClient(unsigned short port, const std::string& name);

}  // namespace stackmate::test
