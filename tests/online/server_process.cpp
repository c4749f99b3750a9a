/*
 * Starts the server program as a child process and talks to it as a client, over plain HTTP and
 * over a WebSocket. The child's standard output runs through a pipe, from which the parent learns
 * the port the system picked; that port is then what HttpGet and WireClient are given. The
 * WebSocket client turns asynchronous reads into calls with a time limit, and its three flags
 * decide whether another read may start.
 */
#include "online/server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <boost/asio/connect.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

namespace stackmate::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

ServerProcess::ServerProcess(std::vector<std::string> extraArguments) {
    int out[2];
    // On a failed pipe no child is started, and pid_ and port_ keep the values they were declared
    // with.
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<std::string> args = {STACKMATE_SERVER, "--host", "127.0.0.1", "--port", "0",
                                         "--log-level",    "warn"};
        args.insert(args.end(), extraArguments.begin(), extraArguments.end());
        // The pointers lead into the strings of args, so args must stay unchanged from here to
        // execv.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        // Reached when execv fails. _Exit ends the copied process without running the test
        // program's exit handlers a second time.
        std::_Exit(127);
    }
    ::close(out[1]);
    // The server names its port on its first line of standard output.
    std::string line;
    // Reading blocks until the newline or until end of file. The latter can come because the
    // parent has closed its own write end.
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    const size_t colon = line.rfind(':');
    if (colon != std::string::npos)
        port_ = static_cast<unsigned short>(std::atoi(&line[colon + 1]));
}

ServerProcess::~ServerProcess() {
    Stop();
}

int ServerProcess::Stop() {
    // After the first stop pid_ is -1, so the destructor does nothing when a test has already
    // stopped the server.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A server ended by a signal, rather than by its own exit, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
        // A failed connection reads the same as an empty body.
        return "";
    }
}

WireClient::WireClient(unsigned short port) {
    try {
        beast::get_lowest_layer(ws_).connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/");
        ws_.text(true);
        connected_ = true;
    } catch (const std::exception&) {
        connected_ = false;
    }
}

void WireClient::Send(const std::string& text) {
    beast::error_code error;
    ws_.write(asio::buffer(text), error);
}

std::optional<std::string> WireClient::Receive(std::chrono::milliseconds wait) {
    if (closed_ || gaveUp_ || !connected_) return std::nullopt;
    beast::flat_buffer buffer;
    std::optional<std::string> frame;
    ws_.async_read(buffer, [&](beast::error_code error, size_t) {
        if (error)
            closed_ = true;
        else
            frame = beast::buffers_to_string(buffer.data());
    });
    // A context that ran out of work stays stopped, and without the restart the next run would
    // return at once.
    ioc_.restart();
    ioc_.run_for(wait);
    if (!ioc_.stopped()) {
        // Nothing came in time: the read is given up with the socket's operations.
        beast::get_lowest_layer(ws_).socket().cancel();
        // The cancelled handler has to run before this method returns, since it refers to the
        // local buffer and frame. It sets closed_, which is reset below because the server did not
        // close anything.
        ioc_.restart();
        ioc_.run();
        closed_ = false;
        gaveUp_ = true;  // a cancelled read leaves the stream unusable
        return std::nullopt;
    }
    return frame;
}

bool WireClient::ClosedByServer(std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    // Frames that arrive meanwhile are dropped; each pass waits just for the time that is left.
    while (!closed_ && !gaveUp_ && std::chrono::steady_clock::now() < end)
        Receive(std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now()));
    return closed_;
}

void WireClient::Close() {
    beast::error_code error;
    ws_.close(beast::websocket::close_code::normal, error);
    closed_ = true;
}

}  // namespace stackmate::test
