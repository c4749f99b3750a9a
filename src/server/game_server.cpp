#include "server/game_server.h"

#include <spdlog/spdlog.h>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include "server/json_writer.h"
#include "server/websocket_session.h"

namespace stackmate::server {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

// Sockets taken beyond --max-connections only to be answered: a 503 to an upgrade, /health and
// /metrics to an operator looking at a full server.
constexpr int ANSWER_ONLY_SOCKETS = 32;
// The pause after accept found no descriptor left, doubled while it goes on.
constexpr std::chrono::milliseconds FIRST_PAUSE{50};
constexpr std::chrono::milliseconds LONGEST_PAUSE{1000};

std::string RemoteAddress(const tcp::socket& socket) {
    boost::system::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    return ec ? std::string() : endpoint.address().to_string();
}

}  // namespace

// Reads the first request of a connection: a WebSocket upgrade goes to its own session (or is
// refused when the server is full); a GET of /health or /metrics, or of a file of the web root,
// is answered and closed.
class GameServer::HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket&& socket, GameServer& server, uint64_t id,
                std::unique_ptr<SocketSlots::Slot> slot)
        : address_(RemoteAddress(socket)),
          stream_(std::move(socket)),
          lobby_(server.lobby_),
          options_(server.options_),
          slots_(*server.slots_),
          trouble_(server.trouble_),
          archive_(server.archive_),
          webRoot_(server.webRoot_),
          id_(id),
          slot_(std::move(slot)) {}

    void Run() {
        // A request that takes longer is a slow client or an attack: its socket is needed.
        stream_.expires_after(options_.handshakeTimeout);
        parser_.body_limit(8 * 1024);
        http::async_read(stream_, buffer_, parser_,
                         beast::bind_front_handler(&HttpSession::OnRead, shared_from_this()));
    }

  private:
    void OnRead(beast::error_code error, size_t) {
        if (error) return;
        auto request = parser_.release();
        if (beast::websocket::is_upgrade(request)) {
            // Every socket counts, this one too: past the limit it was taken only to be told.
            if (slots_.Open() > options_.maxConnections) {
                ++lobby_.metrics().refusedConnections;
                spdlog::warn("connection {} from {} refused: {} sockets open", id_, address_,
                             slots_.Open());
                Respond(http::status::service_unavailable, "server full\n", request);
                return;
            }
            std::make_shared<WebSocketSession>(stream_.release_socket(), lobby_, options_, id_,
                                               address_, std::move(slot_))
                ->Run(std::move(request));
            return;
        }
        // HEAD is answered for the page's files alone.
        const bool head = request.method() == http::verb::head;
        const auto target = request.target();
        const bool api = target.starts_with("/api/");
        const bool pageFile = webRoot_ && !api && target != "/health" && target != "/metrics";
        if (request.method() != http::verb::get && !(head && pageFile)) {
            Respond(http::status::method_not_allowed, "GET only\n", request);
        } else if (request.target() == "/health") {
            AnswerFromLobby(std::move(request), [this] {
                const std::string trouble = trouble_ ? trouble_() : std::string();
                return trouble.empty() ? Answer{http::status::ok, "ok\n"}
                                       : Answer{http::status::service_unavailable,
                                                "degraded: " + trouble + "\n"};
            });
        } else if (request.target() == "/metrics") {
            AnswerFromLobby(std::move(request), [this] {
                return Answer{http::status::ok, lobby_.MetricsText(slots_.Open())};
            });
        } else if (request.target().starts_with("/api/")) {
            AnswerArchive(std::move(request));
        } else if (webRoot_) {
            ServeFile(request, head);
        } else {
            Respond(http::status::not_found, "not found\n", request);
        }
    }

    // A file of the web root, or its 404; a HEAD gets the same headers without the body.
    void ServeFile(const http::request<http::string_body>& request, bool head) {
        const auto target = request.target();
        const auto encoding = request[http::field::accept_encoding];
        const WebRoot::Answer answer =
            webRoot_->Find(std::string_view(target.data(), target.size()),
                           std::string_view(encoding.data(), encoding.size()));
        http::file_body::value_type body;
        beast::error_code error;
        if (answer.status == http::status::ok)
            body.open(answer.file.c_str(), beast::file_mode::scan, error);
        if (answer.status != http::status::ok || error) {
            auto missing = MakeResponse<http::string_body>(http::status::not_found, request);
            WebRoot::SetCommonHeaders(*missing);
            missing->set(http::field::content_type, "text/plain");
            missing->set(http::field::cache_control, "no-cache");
            missing->body() = "not found\n";
            missing->prepare_payload();
            Write(missing);
            return;
        }
        const auto size = body.size();
        const auto setHeaders = [&](auto& response) {
            WebRoot::SetCommonHeaders(response);
            response.set(http::field::content_type, answer.contentType);
            response.set(http::field::cache_control, answer.cacheControl);
            response.set(http::field::vary, "Accept-Encoding");
            if (!answer.contentEncoding.empty())
                response.set(http::field::content_encoding, answer.contentEncoding);
        };
        if (head) {
            auto response = MakeResponse<http::empty_body>(http::status::ok, request);
            setHeaders(*response);
            response->content_length(size);
            Write(response);
            return;
        }
        auto response = MakeResponse<http::file_body>(http::status::ok, request);
        setHeaders(*response);
        response->body() = std::move(body);
        response->prepare_payload();
        Write(response);
    }

    template <class Body>
    std::shared_ptr<http::response<Body>> MakeResponse(
        http::status status, const http::request<http::string_body>& request) {
        auto response = std::make_shared<http::response<Body>>(status, request.version());
        response->set(http::field::server, "stackmate-server");
        response->keep_alive(false);
        return response;
    }

    // Writes the answer, then ends the connection's sending side.
    template <class Response>
    void Write(const std::shared_ptr<Response>& response) {
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code, size_t) {
                              beast::error_code ignored;
                              self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          });
    }

    struct Answer {
        http::status status;
        std::string body;
    };
    // `answer` runs where the lobby runs (what it reads lives there); the answer is written
    // from here.
    template <typename F>
    void AnswerFromLobby(http::request<http::string_body> request, F answer) {
        auto shared = std::make_shared<http::request<http::string_body>>(std::move(request));
        boost::asio::post(lobby_.executor(), [self = shared_from_this(), shared, answer] {
            Answer made = answer();
            boost::asio::post(self->stream_.get_executor(),
                              [self, shared, made = std::move(made)]() mutable {
                                  self->Respond(made.status, std::move(made.body), *shared,
                                                "text/plain; version=0.0.4");
                              });
        });
    }

    // The archive answers where the lobby runs, later; the answer is written from here.
    void AnswerArchive(http::request<http::string_body> request) {
        auto shared = std::make_shared<http::request<http::string_body>>(std::move(request));
        if (archive_ == nullptr)
            return Respond(http::status::not_found, JsonError("this server keeps no archive"),
                           *shared, "application/json");
        boost::asio::post(lobby_.executor(), [self = shared_from_this(), shared] {
            self->archive_->Respond(
                std::string(shared->target()), self->address_,
                std::string((*shared)[http::field::authorization]),
                [self, shared](ArchiveApi::Answer answer) {
                    boost::asio::post(self->stream_.get_executor(),
                                      [self, shared, answer = std::move(answer)]() mutable {
                                          self->Respond(static_cast<http::status>(answer.status),
                                                        std::move(answer.body), *shared,
                                                        answer.contentType.c_str());
                                      });
                });
        });
    }

    void Respond(http::status status, std::string body,
                 const http::request<http::string_body>& request, const char* type = "text/plain") {
        auto response = MakeResponse<http::string_body>(status, request);
        response->set(http::field::content_type, type);
        response->body() = std::move(body);
        response->prepare_payload();
        Write(response);
    }

    std::string address_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    http::request_parser<http::string_body> parser_;
    Lobby& lobby_;
    const ServerOptions& options_;
    SocketSlots& slots_;
    const std::function<std::string()>& trouble_;
    ArchiveApi* archive_;
    const std::optional<WebRoot>& webRoot_;
    uint64_t id_;
    std::unique_ptr<SocketSlots::Slot> slot_;
};

GameServer::GameServer(const ServerOptions& options, const RulesData& rules, KeyedHash hash)
    : options_(options),
      // One thread runs the lobby's loop; others post to it only with several I/O threads.
      ioc_(options.ioThreads > 1 ? BOOST_ASIO_CONCURRENCY_HINT_SAFE : 1),
      lobby_(ioc_.get_executor(), rules, options_, std::move(hash)) {
    if (!options_.webRoot.empty()) {
        std::string error;
        webRoot_ = WebRoot::Open(options_.webRoot, error);
        if (!webRoot_) spdlog::error("{}: the page is not served", error);
    }
    for (int i = 0; options_.ioThreads > 1 && i < options_.ioThreads; ++i)
        ioPool_.push_back(std::make_unique<boost::asio::io_context>(1));
}

GameServer::~GameServer() = default;

bool GameServer::Listen(std::string& error) {
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address(options_.host, ec);
    if (ec) {
        error = "not an IP address: " + options_.host;
        return false;
    }
    const tcp::endpoint endpoint(address, options_.port);
    if (acceptor_.open(endpoint.protocol(), ec) ||
        acceptor_.set_option(boost::asio::socket_base::reuse_address(true), ec) ||
        acceptor_.bind(endpoint, ec) ||
        acceptor_.listen(boost::asio::socket_base::max_listen_connections, ec)) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " +
                ec.message();
        return false;
    }
    signals_.async_wait([this](const boost::system::error_code& e, int signal) {
        if (e) return;
        spdlog::info("signal {}: closing every connection", signal);
        Stop();
    });
    reserve_.Take();
    Accept();
    return true;
}

// Asks the socket rather than the options, so a configured port 0 yields the port the system
// picked; on an error the result is 0.
uint16_t GameServer::Port() const {
    boost::system::error_code ec;
    return acceptor_.local_endpoint(ec).port();
}

void GameServer::Accept() {
    // Round robin: with three loops the connections go to 0, 1, 2, 0 and so on. The accepted
    // socket stays bound to the loop chosen here.
    boost::asio::io_context& loop = ioPool_.empty() ? ioc_ : *ioPool_[nextIo_++ % ioPool_.size()];
    acceptor_.async_accept(loop, beast::bind_front_handler(&GameServer::OnAccept, this));
}

void GameServer::OnAccept(boost::system::error_code error, tcp::socket socket) {
    if (stopping_) return;
    // accept's errors are the system's own numbers.
    const int code = error.value();
    if (error && (code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM))
        return PauseAccepting(error);
    pauseLength_ = std::chrono::milliseconds(0);
    if (!error) {
        // The slot is taken before anything is read: a socket counts from its first moment.
        if (auto slot = slots_->TryTake(options_.maxConnections + ANSWER_ONLY_SOCKETS)) {
            // A turn is one small frame answered by the other side: sent at once, not held
            // back to be merged with the next.
            boost::system::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<HttpSession>(std::move(socket), *this, nextId_++, std::move(slot))
                ->Run();
        } else {
            ++lobby_.metrics().refusedConnections;
            boost::system::error_code ignored;
            socket.close(ignored);
        }
    }
    Accept();
}

void GameServer::PauseAccepting(const boost::system::error_code& error) {
    // The process keeps some descriptors of its own while it waits.
    reserve_.GiveBack();
    // The connection stays in the kernel's queue; trying again at once would only spin.
    pauseLength_ = std::clamp(pauseLength_ * 2, FIRST_PAUSE, LONGEST_PAUSE);
    if (lobby_.metrics().acceptPauses++ % 64 == 0)
        spdlog::warn("accept failed: {}; pausing {} ms ({} sockets open)", error.message(),
                     pauseLength_.count(), slots_->Open());
    acceptPause_.expires_after(pauseLength_);
    acceptPause_.async_wait([this, error](const boost::system::error_code& e) {
        if (e || stopping_) return;
        // Accepting goes on once the reserve is whole again.
        if (reserve_.Take())
            Accept();
        else
            PauseAccepting(error);
    });
}

void GameServer::Stop() {
    if (stopping_) return;
    stopping_ = true;
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    signals_.cancel(ignored);
    lobby_.CloseAll();
    if (leaving_) leaving_();
    WaitForClosed(std::chrono::steady_clock::now() + std::chrono::seconds(2));
}

// Checks again every 20 ms until no connection is left and the flush hook, if set, reports true,
// or until the deadline, which Stop puts two seconds ahead.
void GameServer::WaitForClosed(std::chrono::steady_clock::time_point deadline) {
    // The close handshakes get a moment; a peer that does not answer is not waited for.
    const bool flushed = !flushed_ || flushed_();
    if ((lobby_.ConnectionCount() == 0 && flushed) ||
        std::chrono::steady_clock::now() >= deadline) {
        ioc_.stop();
        return;
    }
    stopDeadline_.expires_after(std::chrono::milliseconds(20));
    stopDeadline_.async_wait([this, deadline](const boost::system::error_code& e) {
        if (!e) WaitForClosed(deadline);
    });
}

void GameServer::JoinNodes(PlayerDirectory& directory, NodeBus& bus, std::function<void()> leaving,
                           std::function<bool()> flushed, std::function<std::string()> trouble) {
    lobby_.JoinNodes(directory, bus);
    leaving_ = std::move(leaving);
    flushed_ = std::move(flushed);
    trouble_ = std::move(trouble);
}

void GameServer::Run() {
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards;
    std::vector<std::thread> threads;
    for (auto& loop : ioPool_) {
        // Without a guard a pool loop would return at once, having no connection to serve yet.
        guards.push_back(boost::asio::make_work_guard(*loop));
        threads.emplace_back([&loop = *loop] { loop.run(); });
    }
    ioc_.run();
    guards.clear();
    // Reached once the main loop has ended. Stopping drops whatever the pool loops still have
    // queued, and the joins must follow because destroying a joinable thread terminates the
    // program.
    for (auto& loop : ioPool_)
        loop->stop();
    for (auto& thread : threads)
        thread.join();
}

}  // namespace stackmate::server
