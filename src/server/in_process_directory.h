#pragma once

#include <array>
#include <deque>
#include <map>
#include <vector>

#include "online/protocol.h"
#include "server/player_directory.h"

namespace stackmate::server {

// The directory of a server that runs alone: everything in its memory, answered at once.
class InProcessDirectory : public PlayerDirectory {
  public:
    void Queue(int variant, const Seeker& self,
               std::function<void(std::optional<Seeker>)> done) override;
    void Unqueue(int variant, const Seeker& self) override;
    void QueueRated(int variant, const Seeker& self, double window,
                    std::function<void(std::optional<Seeker>)> done) override;
    void UnqueueRated(int variant, const Seeker& self) override;
    void ClaimPrivate(int variant, const std::string& secret, const std::string& newRoom,
                      std::function<void(PrivateClaim)> done) override;
    void ForgetPrivate(int variant, const std::string& secret, const std::string& room) override;
    void ReleaseSeat(int variant, const std::string& secret, const std::string& room) override;
    void FindWatchable(const std::string& secret,
                       std::function<void(std::optional<RoomHome>)> done) override;
    // A room of this server is found in the lobby itself; here there are no others.
    void FindRoom(const std::string& roomId, const std::string& secret, FoundRoom done) override;
    // A server alone has no one to hand its games to.
    bool HandOver(const HandedRoom&) override { return false; }
    void RoomOpened(const std::string&) override {}
    void RoomClosed(const std::string&) override {}

  private:
    struct NamedRoom {
        std::string roomId;
        bool started = false;
    };
    std::array<std::deque<Seeker>, online::VARIANTS> queues_;
    std::array<std::vector<Seeker>, online::VARIANTS> ratedQueues_;
    std::map<std::pair<int, std::string>, NamedRoom> privateRooms_;
};

}  // namespace stackmate::server
