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
#include <boost/asio/steady_timer.hpp>

#include "online/protocol.h"
#include "server/accounts.h"
#include "server/game_recorder.h"
#include "server/in_process_directory.h"
#include "server/join_throttle.h"
#include "server/keyed_hash.h"
#include "server/live_referee.h"
#include "server/metrics.h"
#include "server/node_bus.h"
#include "server/peer.h"
#include "server/room.h"
#include "server/server_options.h"

namespace stackmate::server {

// Everything the server knows of its players: the connections and where each one stands,
// the rooms, the referee of each game; the quick-match queues and the private rooms' names
// are in its directory. It runs on the server's one event loop; the sessions hand it every
// opened connection, every message and every end. As one node of several it also takes the
// players of other nodes into its rooms, and forwards its own players' frames to the node
// that referees their room.
class Lobby {
  public:
    // `hash` keeps the seats' credentials as digests (the deployment's key with several nodes,
    // which hand games over with them).
    Lobby(boost::asio::any_io_executor executor, const RulesData& rules,
          const ServerOptions& options, KeyedHash hash);
    ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    void OnOpen(std::shared_ptr<Peer> peer);
    void OnMessage(uint64_t connection, std::string_view text);
    // The connection is gone (closed by either side or broken).
    void OnClosed(uint64_t connection);
    // Refuses a message that never reached the protocol (a frame over the limit, a flood).
    void RefuseFrame(uint64_t connection, const char* reason);
    // Closes every connection (the server stops).
    void CloseAll();
    // Shares the queues and the rooms with other nodes (before the first connection); both
    // outlive the lobby's work.
    void JoinNodes(PlayerDirectory& directory, NodeBus& bus);
    // Keeps accounts and rates and archives finished games (before the first connection);
    // without it players are guests and games are forgotten.
    void UseStore(Accounts& accounts, GameRecorder& recorder);
    // The game `turns` as a replay file of the variant, with the players' names (played
    // through a referee where the lobby runs); nothing when the turns do not replay.
    std::optional<std::string> ReplayText(int variant, const std::array<std::string, 2>& names,
                                          const std::vector<std::string>& turns);

    Metrics& metrics() { return metrics_; }
    // The counters and the gauges, counted now (a walk over the rooms: only when asked for);
    // `openSockets` is the listener's count.
    std::string MetricsText(int64_t openSockets);
    // Read from any thread.
    size_t ConnectionCount() const { return connectionCount_.load(); }
    const boost::asio::any_io_executor& executor() const { return executor_; }

  private:
    // PENDING: waiting for the directory's answer. FORWARDED: the room is refereed on
    // another node, which gets every frame.
    enum class Stage {
        NEW,
        READY,
        PENDING,
        QUEUED,
        WAITING,
        PLAYING,
        SPECTATING,
        FORWARDED,
        CLOSING
    };
    struct Client {
        std::shared_ptr<Peer> peer;
        Stage stage = Stage::NEW;
        std::string name;
        int variant = 0;
        std::shared_ptr<Room> room;
        bool spectatorLive = false;   // has caught up and gets live relays
        std::string joinText;         // the quick-match or private-room message, for a retry
        RoomHome home;                // FORWARDED: where the room is
        bool endedByReferee = false;  // FORWARDED: the referee closed it, and knows
        std::string remoteKey;        // a player of another node: "NODE CONNECTION"
        // Closed for misbehaving (a malformed or illegal message, a flood): its seat is not
        // held for it.
        bool misbehaved = false;
        // Signed in: the account, its session's token and its ratings (for a player of
        // another node: the account and the variant's rating, no token).
        std::optional<SignedIn> account;
        // Waiting in the rated queue since `queuedAt`; `searching` while the directory is
        // asked.
        bool rated = false;
        bool searching = false;
        std::chrono::steady_clock::time_point queuedAt{};
    };

    Client* Find(uint64_t connection);
    void Send(uint64_t connection, const std::string& text);
    // Sends 8, closes the connection and counts the refusal.
    void Refuse(Client& client, const char* reason);
    void CloseClient(Client& client);

    void Hello(Client& client, const online::ClientMessage& m);
    // ----- accounts and rated games (lobby_accounts.cpp) -----
    void AccountRequest(Client& client, const online::ClientMessage& m);
    void SignOut(Client& client);
    void JoinRated(Client& client, int variant);
    // Asks the directory for a rated partner within the window the client's wait has reached.
    void SeekRated(Client& client);
    void PairedRated(Client& client, const Seeker& partner, int variant);
    void RequeueRated(const Seeker& partner, int variant);
    // Widens the searches of the players waiting for a rated match, every second.
    void WidenRatedSearches();
    Seeker SeekerOf(const Client& client) const;
    // A rated room: both players' ratings, sent to each right after the match was found.
    void SendMatchRatings(Room& room);
    // The current game ended: archived (rated in a rated room), unless it never had a turn.
    void FinishGame(Room& room, int winner, const std::string& reason);
    // The game is still being played (not ended by the rules, a concession or a clock).
    static bool Running(const Room& room);
    void JoinPublic(Client& client, int variant);
    void Paired(Client& client, const Seeker& partner, int variant);
    void Requeue(const Seeker& partner, int variant);
    void JoinPrivate(Client& client, int variant, const std::string& secret);
    void Claimed(Client& client, const PrivateClaim& claim, int variant, const std::string& secret,
                 const std::string& newRoom);
    void Reconnect(Client& client, const online::ClientMessage& m, std::string_view text);
    void RetakeSeat(Client& client, Room& room, int seat, int turns);
    // Sends the returning seat what happened in its absence: the turns it lacks (or asks for
    // its newest), the opponent's vote, the result.
    void CatchUp(Client& client, Room& room, int seat, int turns);
    // No room, a full room or no seat to retake: counted against the client's address.
    void RefuseNoRoom(Client& client, const char* reason);
    // Too many failed lookups from the client's address: refused unread.
    bool Throttled(Client& client);
    // The held seat that a reconnect may retake; -1 for none.
    int SeatForReconnect(const Room& room, const online::ClientMessage& m) const;
    // The held seat a client with `turns` recorded turns takes by the turns alone; -1 for none.
    int SeatToRetake(const Room& room, int turns) const;
    void KeepCredential(Client& client);
    void Spectate(Client& client, const std::string& secret, std::string_view text);
    void Watch(Client& client, const std::shared_ptr<Room>& room);
    void SpectatorProgress(Client& client, int count);
    void Relay(Client& client, const std::string& payload);
    void Vote(Client& client, Room& room, int seat);
    void Rematch(Client& client);

    std::shared_ptr<Room> OpenRoom(bool isPrivate, int variant, const std::string& secret,
                                   const std::string& id);
    void StartRoom(Room& room, uint64_t first, uint64_t second);
    void SendToWatchers(Room& room, const std::string& text);
    // Tells the room's players and watchers how many watch (after a watcher came or went).
    void TellWatcherCount(Room& room);
    void SendSnapshot(Room& room, uint64_t spectator);
    void EndGame(Room& room, int winner, const std::string& reason);
    void StartMoveClock(Room& room);
    void OnMoveClock(const std::shared_ptr<Room>& room);
    void HoldSeat(const std::shared_ptr<Room>& room, int seat);
    // False when holding one more seat for a player of `address` would pass a cap.
    bool CanHold(const std::string& address) const;
    // The seat is no longer held (retaken, given up, or the room closed).
    void ReleaseHold(Room& room, int seat);
    // A room whose seats are both held and whose game has no turn keeps no referee.
    void DropIdleReferee(Room& room);
    void EnsureReferee(Room& room);
    // Gives the allocator's free memory back once many connections or rooms have gone.
    void TrimMemory();
    // Takes the player out of wherever it stands (queue, room); the opponent is told as the
    // room's kind says.
    void Leave(Client& client);
    void CloseRoom(Room& room, bool closePlayers);
    // The seat's player is gone for good: the other one is told ("2"), freed, and the room closed.
    void CloseForOpponent(Room& room, int goneSeat);
    std::string NewRoomId();
    std::string NodeName() const { return bus_ != nullptr ? bus_->Node() : std::string(); }
    bool IsHere(const std::string& node) const { return node.empty() || node == NodeName(); }

    // ----- with other nodes (lobby_nodes.cpp) -----
    // The client's room is on `home`: its frames go there from now on.
    void Forward(Client& client, const RoomHome& home, NodeFrame first);
    void OnNodeFrame(bool up, const std::string& roomId, const NodeFrame& frame);
    void FromPlayerNode(const std::string& roomId, const NodeFrame& frame);
    void FromRefereeNode(const NodeFrame& frame);
    // Takes another node's player in as a client of this lobby; its id here.
    uint64_t AddRemote(const std::string& roomId, const NodeFrame& frame, Stage stage,
                       std::string name);
    uint64_t RemoteId(const NodeFrame& frame) const;
    // Ends what this node holds with nodes that stopped without a word.
    void CheckNodes();
    // The node stops: its running private games go to the directory for another node.
    void HandOverRooms();
    // Referees on a game another node handed over, both seats held; false when its turns do
    // not replay.
    bool Adopt(const HandedRoom& handed);

    boost::asio::any_io_executor executor_;
    const RulesData& rules_;
    ServerOptions options_;
    KeyedHash hash_;
    Metrics metrics_;
    JoinThrottle joinThrottle_;
    int heldSeats_ = 0;
    std::unordered_map<std::string, int> heldByAddress_;
    // Connections and rooms at their highest since memory was last given back.
    size_t peakLoad_ = 0;
    boost::asio::steady_timer memoryCheck_;
    std::unordered_map<uint64_t, Client> clients_;
    std::unordered_map<std::string, std::shared_ptr<Room>> rooms_;
    InProcessDirectory ownDirectory_;
    PlayerDirectory* directory_ = &ownDirectory_;
    NodeBus* bus_ = nullptr;
    std::unordered_map<std::string, uint64_t> remoteIds_;
    // Private rooms this node claimed and has not heard back of yet, and the joins of other
    // nodes that came for them first (the claim's answer and a join come on two connections).
    std::unordered_map<std::string, std::optional<NodeFrame>> claimsInFlight_;
    uint64_t nextRemoteId_ = uint64_t{1} << 62;  // far from the connections' own ids
    boost::asio::steady_timer nodeCheck_;
    std::mt19937_64 random_;
    // The connections of this node (players of other nodes are not counted).
    std::atomic<size_t> connectionCount_{0};
    Accounts* accounts_ = nullptr;
    GameRecorder* recorder_ = nullptr;
    boost::asio::steady_timer ratedSearch_;
    // The server stops: the games cut short are not finished games.
    bool stopping_ = false;
};

}  // namespace stackmate::server
