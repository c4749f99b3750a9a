/*
 * Starts the programs that online tests need as child processes, watches them from outside and
 * talks to them over loopback. A server child reports its port through a pipe and logs to a
 * temporary file; a Redis child is given its port and polled until it answers. The process ids are
 * cleared once a child is reaped, so a second Stop does nothing. The client side offers a plain
 * HTTP request and a WebSocket client whose blocking Receive is built from an asynchronous read
 * with a time limit.
 */
#include "support/online/server_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

namespace stackmate::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

#ifndef STACKMATE_SERVER_IO_THREADS
// Used when neither the build nor the environment gives a number.
#define STACKMATE_SERVER_IO_THREADS 1
#endif

// A variable that is set but empty counts as not set, and the program named at build time is used.
std::string ServerProgram() {
    const char* other = std::getenv("STACKMATE_TEST_SERVER");
    return other != nullptr && *other != '\0' ? other : STACKMATE_SERVER;
}

int IoThreads() {
    const char* threads = std::getenv("STACKMATE_SERVER_IO_THREADS");
    return threads != nullptr && *threads != '\0' ? std::atoi(threads)
                                                  : STACKMATE_SERVER_IO_THREADS;
}

}  // namespace

// Standard output goes to a pipe, because the port has to be read from it, and standard error to a
// file, which Log can read at any time. Port 0 makes the system choose, so servers of several
// tests can run side by side.
ServerProcess::ServerProcess(std::vector<std::string> extraArguments, int openFileLimit) {
    char logName[] = "/tmp/stackmate-server-log-XXXXXX";
    const int log = ::mkstemp(logName);
    if (log < 0) return;
    logFile_ = logName;
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::close(log);
        // Set in the child, so it limits the server and not the test program; the limit survives
        // execv. Soft and hard limit are equal, so an ordinary process cannot raise it again.
        if (openFileLimit > 0) {
            const rlimit limit{static_cast<rlim_t>(openFileLimit),
                               static_cast<rlim_t>(openFileLimit)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        std::vector<std::string> args = {ServerProgram(), "--host", "127.0.0.1", "--port", "0",
                                         "--log-level",   "info"};
        // An explicit --io-threads from the test wins over the environment. A count of 1 adds no
        // argument.
        const bool threadsGiven = std::find(extraArguments.begin(), extraArguments.end(),
                                            "--io-threads") != extraArguments.end();
        if (!threadsGiven && IoThreads() > 1) {
            args.push_back("--io-threads");
            args.push_back(std::to_string(IoThreads()));
        }
        // A test's server keeps nothing on disk unless the test names a database.
        if (std::find(extraArguments.begin(), extraArguments.end(), "--database") ==
            extraArguments.end()) {
            args.push_back("--database");
            args.push_back("none");
        }
        args.insert(args.end(), extraArguments.begin(), extraArguments.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(out[1]);
    ::close(log);
    // The server names its port on its first line of standard output.
    std::string line;
    // Reads up to the line break or the end of the pipe. If execv failed, the child exits, the
    // pipe ends and the line stays empty. That end is only seen because the parent has closed its
    // own writing end above.
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    // The last colon is taken because the text before it may contain others: a line ending in
    // ":40123" gives 40123. With no colon the port keeps its initial value.
    const size_t colon = line.rfind(':');
    if (colon != std::string::npos)
        port_ = static_cast<unsigned short>(std::atoi(&line[colon + 1]));
}

ServerProcess::~ServerProcess() {
    Stop();
    if (!logFile_.empty()) std::filesystem::remove(logFile_);
}

std::string ServerProcess::Log() const {
    std::ifstream in(logFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each entry in the process's fd folder is one open descriptor. For a process that is gone the
// folder cannot be opened and the count is 0.
int OpenDescriptors(pid_t pid) {
    int count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++count;
    return count;
}

// Looks for the last parenthesis because the command name may itself contain spaces or
// parentheses, which would shift the fields.
std::chrono::milliseconds CpuTime(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12) ticks += std::atoll(field.c_str());
    // Ticks become milliseconds through the system's tick rate: at 100 ticks a second, 250 ticks
    // are 2500 ms.
    return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
}

// The second number in statm is the resident size in pages: 1000 pages of 4096 bytes give 4096000.
// If the file cannot be read the result is 0.
long long ResidentBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    long long size = 0, resident = 0;
    in >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The line break before and the space after make the whole name match, so "jobs" does not find
// "jobs_total". The 2 added below skips these two characters to reach the value. A missing metric
// gives -1.
long long MetricValue(const std::string& metrics, const std::string& name) {
    const size_t at = metrics.find("\n" + name + " ");
    if (at == std::string::npos) return -1;
    return std::atoll(metrics.c_str() + at + name.size() + 2);
}

// Returns the server's exit status, or -1 when there was no server to stop or a signal ended it.
// It waits without a limit until the server has gone.
int ServerProcess::Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);  // a server a test stopped (SIGSTOP) ends too
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for a server that should end by itself. -2 means it was still running at the limit; its id
// is then kept, so Stop can still end it. Once it has been reaped the id is cleared and a later
// call gives -1.
int ServerProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

const char* const REDIS_SERVER = "/usr/bin/redis-server";

// Redis takes its port from the command line, so a free one has to be found beforehand. It is
// released on return for Redis to bind.
unsigned short FreePort() {
    asio::io_context ioc;
    tcp::acceptor acceptor(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

// Redis accepts a bare text line as a command, and the reply to PING is exactly 7 bytes. A refused
// connection throws, which here just means not ready yet.
bool Answers(unsigned short port) {
    try {
        asio::io_context ioc;
        tcp::socket socket(ioc);
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        asio::write(socket, asio::buffer(std::string("PING\r\n")));
        char reply[7] = {};
        asio::read(socket, asio::buffer(reply, 7));
        return std::string(reply, 7) == "+PONG\r\n";
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool RedisProcess::Available() {
    return ::access(REDIS_SERVER, X_OK) == 0;
}

// A failed step returns early with started_ false. The same holds when no answer comes within the
// 10 seconds below, so a test has to look at started_ and not at the process id.
RedisProcess::RedisProcess() {
    if (!Available()) return;
    char folder[] = "/tmp/stackmate-redis-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    port_ = FreePort();
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::string port = std::to_string(port_);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::execl(REDIS_SERVER, REDIS_SERVER, "--port", port.c_str(), "--bind", "127.0.0.1", "--save",
                "", "--appendonly", "no", "--dir", folder_.c_str(), "--daemonize", "no",
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // Ready when it answers a PING; a busy machine may take a moment.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The check of the process id skips the wait when fork failed.
    while (pid_ > 0 && !started_ && std::chrono::steady_clock::now() < end) {
        started_ = Answers(port_);
        if (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// SIGCONT follows SIGTERM because a process halted by SIGSTOP does not act on SIGTERM until it is
// continued, and the wait below would then not end.
void RedisProcess::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

RedisProcess::~RedisProcess() {
    Stop();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// The command goes through the shell. Output is read to its end before pclose, which waits for the
// command and gives its status. If popen fails, the CommandRun is returned as it was constructed.
CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.out += buffer;
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The shell splits the arguments, so a value with spaces needs its own quotes. Standard error is
// dropped, and out holds standard output alone.
CommandRun RunBots(const std::string& arguments) {
    return RunCommand(std::string(STACKMATE_CLI) + " bots " + arguments + " 2>/dev/null");
}

// Sends an HTTP/1.1 GET and returns the body whatever the status code, so an error page comes back
// like any other answer. A failed connection or read gives an empty string.
std::string HttpGet(unsigned short port, const std::string& target) {
    try {
        asio::io_context ioc;
        beast::tcp_stream stream(ioc);
        stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        beast::http::request<beast::http::empty_body> request{beast::http::verb::get, target, 11};
        request.set(beast::http::field::host, "127.0.0.1");
        beast::http::write(stream, request);
        beast::flat_buffer buffer;
        beast::http::response<beast::http::string_body> response;
        beast::http::read(stream, buffer, response);
        return response.body();
    } catch (const std::exception&) {
        return "";
    }
}

// A failed connection or handshake does not throw but leaves connected_ false, so tests can also
// check that a client is turned away.
WireClient::WireClient(unsigned short port, const std::string& from) {
    try {
        auto& socket = beast::get_lowest_layer(ws_).socket();
        if (!from.empty()) {
            socket.open(tcp::v4());
            socket.bind(tcp::endpoint(asio::ip::make_address(from), 0));
        }
        beast::get_lowest_layer(ws_).connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/");
        ws_.text(true);
        connected_ = true;
    } catch (const std::exception&) {
        connected_ = false;
    }
}

// A write error is dropped here; a test notices a broken connection through Receive or
// ClosedByServer.
void WireClient::Send(const std::string& text) {
    beast::error_code error;
    ws_.write(asio::buffer(text), error);
}

// Gives the next frame, or nothing when the time runs out or the connection has ended; closed_ and
// gaveUp_ tell these two apart.
std::optional<std::string> WireClient::Receive(std::chrono::milliseconds wait) {
    if (closed_ || gaveUp_ || !connected_) return std::nullopt;
    beast::flat_buffer buffer;
    std::optional<std::string> frame;
    // The handler refers to local variables, so it must have run before this function returns.
    // That is why the timeout path below runs the context again after cancelling.
    ws_.async_read(buffer, [&](beast::error_code error, size_t) {
        if (error)
            closed_ = true;
        else
            frame = beast::buffers_to_string(buffer.data());
    });
    // A context that ran out of work stays stopped, and without restart the second Receive would
    // return at once.
    ioc_.restart();
    ioc_.run_for(wait);
    // The context stops by itself when the read has finished, so one that is not stopped means the
    // time ran out first.
    if (!ioc_.stopped()) {
        // Nothing came in time: the read is given up with the socket's operations.
        beast::get_lowest_layer(ws_).socket().cancel();
        ioc_.restart();
        ioc_.run();
        // The cancelled read reported an error and so set closed_, but the server did not close
        // anything.
        closed_ = false;
        gaveUp_ = true;  // a cancelled read leaves the stream unusable
        return std::nullopt;
    }
    return frame;
}

// Frames that arrive in the meantime are read and thrown away. A Receive that times out sets
// gaveUp_, which ends the loop with false, and the client cannot receive after that.
bool WireClient::ClosedByServer(std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!closed_ && !gaveUp_ && std::chrono::steady_clock::now() < end)
        Receive(std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now()));
    return closed_;
}

// True means that the ping could be written; the pong is not waited for.
bool WireClient::Ping() {
    beast::error_code error;
    ws_.ping({}, error);
    return !error;
}

// Writes straight to the TCP socket, past the WebSocket framing, so a test can send bytes that are
// not a valid frame.
bool WireClient::SendRaw(const std::string& bytes) {
    boost::system::error_code error;
    asio::write(beast::get_lowest_layer(ws_).socket(), asio::buffer(bytes), error);
    return !error;
}

// Sends a normal close and waits for the other side's close. An error is ignored, and the client
// counts as closed either way.
void WireClient::Close() {
    beast::error_code error;
    ws_.close(beast::websocket::close_code::normal, error);
    closed_ = true;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The client is
// therefore returned even when the greeting failed, with the failure already recorded for the
// test.
std::unique_ptr<WireClient> GreetedClient(unsigned short port, const std::string& name) {
    auto client = std::make_unique<WireClient>(port);
    EXPECT_TRUE(client->Connected());
    client->Send("0 7 " + name);
    EXPECT_EQ(client->Receive(), "3 1");
    return client;
}

}  // namespace stackmate::test
