#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include <boost/asio/any_io_executor.hpp>

#include "online/protocol.h"
#include "server/live_referee.h"
#include "server/metrics.h"
#include "server/peer.h"
#include "server/room.h"
#include "server/server_options.h"

namespace stackmate::server {

// Everything the server knows of its players: the connections and where each one stands,
// the quick-match queues, the rooms, the referee of each game. It runs on the server's one
// event loop; the sessions hand it every opened connection, every message and every end.
class Lobby {
  public:
    Lobby(boost::asio::any_io_executor executor, const RulesData& rules,
          const ServerOptions& options);
    ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    void OnOpen(std::shared_ptr<Peer> peer);
    void OnMessage(uint64_t connection, std::string_view text);
    // The connection is gone (closed by either side or broken).
    void OnClosed(uint64_t connection);
    // Refuses a message that never reached the protocol (a frame over the limit).
    void RefuseFrame(uint64_t connection, const char* reason);
    // Closes every connection (the server stops).
    void CloseAll();

    Metrics& metrics() { return metrics_; }
    // The counters and the gauges, counted now (a walk over the rooms: only when asked for).
    std::string MetricsText();
    // Read from any thread.
    size_t ConnectionCount() const { return connectionCount_.load(); }
    const boost::asio::any_io_executor& executor() const { return executor_; }

  private:
    enum class Stage { NEW, READY, QUEUED, WAITING, PLAYING, SPECTATING, CLOSING };
    struct Client {
        std::shared_ptr<Peer> peer;
        Stage stage = Stage::NEW;
        std::string name;
        int variant = 0;
        std::shared_ptr<Room> room;
        bool spectatorLive = false;  // has caught up and gets live relays
    };
    using RoomKey = std::pair<int, std::string>;  // variant, secret

    Client* Find(uint64_t connection);
    void Send(uint64_t connection, const std::string& text);
    // Sends 8, closes the connection and counts the refusal.
    void Refuse(Client& client, const char* reason);
    void CloseClient(Client& client);

    void Hello(Client& client, const online::ClientMessage& m);
    void JoinPublic(Client& client, int variant);
    void JoinPrivate(Client& client, int variant, const std::string& secret);
    void Reconnect(Client& client, const online::ClientMessage& m);
    // The held seat a reconnecting client with `turns` recorded turns takes; -1 for none.
    int SeatToRetake(const Room& room, int turns) const;
    void Spectate(Client& client, const std::string& secret);
    void SpectatorProgress(Client& client, int count);
    void Relay(Client& client, const std::string& payload);
    void Vote(Client& client, Room& room, int seat);
    void Rematch(Client& client);

    std::shared_ptr<Room> OpenRoom(bool isPrivate, int variant, const std::string& secret);
    void StartRoom(Room& room, uint64_t first, uint64_t second);
    void SendToWatchers(Room& room, const std::string& text);
    void SendSnapshot(Room& room, uint64_t spectator);
    void EndGame(Room& room, int winner);
    void StartMoveClock(Room& room);
    void OnMoveClock(const std::shared_ptr<Room>& room);
    void HoldSeat(const std::shared_ptr<Room>& room, int seat);
    // Takes the player out of wherever it stands (queue, room); the opponent is told as the
    // room's kind says.
    void Leave(Client& client);
    void CloseRoom(Room& room, bool closePlayers);
    std::string NewRoomId();

    boost::asio::any_io_executor executor_;
    const RulesData& rules_;
    ServerOptions options_;
    Metrics metrics_;
    std::unordered_map<uint64_t, Client> clients_;
    std::array<std::deque<uint64_t>, online::VARIANTS> queues_;
    std::unordered_map<std::string, std::shared_ptr<Room>> rooms_;
    std::map<RoomKey, std::shared_ptr<Room>> privateRooms_;
    std::mt19937_64 random_;
    std::atomic<size_t> connectionCount_{0};
};

}  // namespace stackmate::server
