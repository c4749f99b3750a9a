#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stackmate::server {

// Where a room is refereed: the node (empty for this very server) and the room's id.
struct RoomHome {
    std::string node;
    std::string roomId;
};

// A player waiting in a quick-match queue, on the node that holds its connection; in a rated
// queue also its account and its rating in the variant.
struct Seeker {
    std::string node;
    uint64_t connection = 0;
    std::string name;
    int64_t account = 0;
    double rating = 0;
};

// What claiming a private room's name gave: a new room of the claimer's own, the seat
// across from the player waiting in the room at `home`, or a room already full.
struct PrivateClaim {
    enum Kind { OPENED, JOINED, FULL } kind = OPENED;
    RoomHome home;
};

// A private game that a stopping node hands over: the node its players come back through
// referees it on from its turns.
struct HandedRoom {
    std::string id;
    int variant = 0;
    std::string secret;
    std::array<std::string, 2> names;
    std::vector<std::string> moves;  // relay payloads, in order
    std::vector<int> movers;         // the seat that played each
    // Each seat's credential as its keyed digest (under the deployment's key), and whether
    // its client keeps it.
    std::array<std::string, 2> credentialDigests;
    std::array<bool, 2> credentialKept{};
};

// The matchmaking state that every node of the server shares: the quick-match queues, the
// private rooms by name and where each room is refereed. A single server keeps it in its
// own memory; several nodes keep it in Redis. Each operation is atomic, so that no player is
// paired twice; answers come on the lobby's event loop, at once or later.
class PlayerDirectory {
  public:
    virtual ~PlayerDirectory() = default;
    // The partner taken out of the variant's queue, or nothing when `self` was queued.
    virtual void Queue(int variant, const Seeker& self,
                       std::function<void(std::optional<Seeker>)> done) = 0;
    virtual void Unqueue(int variant, const Seeker& self) = 0;
    // The rated queue: the waiting player of another account whose rating is closest to
    // `self`'s, within `window` points, taken out; or nothing, and `self` waits (in place of
    // its own earlier entry, so that a wider window is asked with the same call).
    virtual void QueueRated(int variant, const Seeker& self, double window,
                            std::function<void(std::optional<Seeker>)> done) = 0;
    virtual void UnqueueRated(int variant, const Seeker& self) = 0;
    // Claims the room named `secret` for `newRoom` (refereed here), or finds it.
    virtual void ClaimPrivate(int variant, const std::string& secret, const std::string& newRoom,
                              std::function<void(PrivateClaim)> done) = 0;
    // The name is free again if it still names `room`.
    virtual void ForgetPrivate(int variant, const std::string& secret, const std::string& room) = 0;
    // A player who joined `room` left before it sat down: the seat is free again.
    virtual void ReleaseSeat(int variant, const std::string& secret, const std::string& room) = 0;
    // The running private game named `secret`, in any variant.
    virtual void FindWatchable(const std::string& secret,
                               std::function<void(std::optional<RoomHome>)> done) = 0;
    // Where the room `roomId` is refereed, if anywhere; or the room itself, handed over by a
    // node that stopped, which this node now referees (only for the room's `secret`).
    using FoundRoom = std::function<void(std::optional<RoomHome>, std::optional<HandedRoom>)>;
    virtual void FindRoom(const std::string& roomId, const std::string& secret, FoundRoom done) = 0;
    // The node stops: its running private game goes on where a player comes back. False when
    // there is no other node to take it.
    virtual bool HandOver(const HandedRoom& room) = 0;
    virtual void RoomOpened(const std::string& roomId) = 0;
    virtual void RoomClosed(const std::string& roomId) = 0;
};

}  // namespace stackmate::server
