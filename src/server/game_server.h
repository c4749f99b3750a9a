#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/archive_api.h"
#include "server/descriptor_reserve.h"
#include "server/keyed_hash.h"
#include "server/live_referee.h"
#include "server/lobby.h"
#include "server/server_options.h"
#include "server/socket_slots.h"
#include "server/web_root.h"

namespace stackmate::server {

// The game server: one event loop, a listener that takes WebSocket upgrades to the lobby
// and answers plain HTTP GETs of /health and /metrics on the same port, and SIGINT/SIGTERM
// closing every connection with a close frame.
class GameServer {
  public:
    // `hash` keeps the seats' credentials (the deployment's key when nodes share games).
    GameServer(const ServerOptions& options, const RulesData& rules, KeyedHash hash);
    ~GameServer();

    // Binds and listens; false, with the reason in `error`, when the address cannot be used.
    bool Listen(std::string& error);
    uint16_t Port() const;
    // Runs the event loop until a stop signal has closed everything.
    void Run();
    void Stop();
    // As one node of several: the lobby shares its players through `directory` and `bus`;
    // when the server stops, `leaving` runs after every connection was told, and the loop
    // ends only once `flushed` says that all of it went out. `trouble` says what keeps the
    // node from working ("" when nothing does): /health reports it.
    void JoinNodes(PlayerDirectory& directory, NodeBus& bus, std::function<void()> leaving,
                   std::function<bool()> flushed, std::function<std::string()> trouble);
    // Keeps accounts, ratings and the archive, and answers the archive's HTTP API on the same
    // port (before Listen).
    void UseStore(Accounts& accounts, GameRecorder& recorder, ArchiveApi& archive) {
        lobby_.UseStore(accounts, recorder);
        archive_ = &archive;
    }
    Lobby& GetLobby() { return lobby_; }
    // The event loop of the lobby, for what works beside it.
    boost::asio::io_context& Loop() { return ioc_; }

  private:
    class HttpSession;
    void Accept();
    void WaitForClosed(std::chrono::steady_clock::time_point deadline);
    void OnAccept(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    // accept failed for want of a descriptor: wait, then accept again.
    void PauseAccepting(const boost::system::error_code& error);

    ServerOptions options_;
    // With several I/O threads: the connections' event loops, one a thread. Declared before
    // the lobby's loop, so that they go after it: a cancelled accept waiting in that loop holds
    // a socket of one of them.
    std::vector<std::unique_ptr<boost::asio::io_context>> ioPool_;
    // The lobby's event loop (and the connections' too, with one I/O thread).
    boost::asio::io_context ioc_;
    size_t nextIo_ = 0;
    std::shared_ptr<SocketSlots> slots_ = std::make_shared<SocketSlots>();
    boost::asio::steady_timer acceptPause_{ioc_};
    std::chrono::milliseconds pauseLength_{0};
    DescriptorReserve reserve_{4};  // a pipe's two, and two more
    boost::asio::ip::tcp::acceptor acceptor_{ioc_};
    boost::asio::signal_set signals_{ioc_, SIGINT, SIGTERM};
    boost::asio::steady_timer stopDeadline_{ioc_};
    Lobby lobby_;
    uint64_t nextId_ = 1;
    bool stopping_ = false;
    std::function<void()> leaving_;
    std::function<bool()> flushed_;
    std::function<std::string()> trouble_;
    ArchiveApi* archive_ = nullptr;
    // The page's files, with --web-root.
    std::optional<WebRoot> webRoot_;
};

}  // namespace stackmate::server
