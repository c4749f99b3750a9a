/*
 * Pairs waiting players and keeps the rooms opened under a secret, all in containers of this
 * object. Each lookup calls its `done` before it returns, so callers must expect the callback to
 * run inside the call. A seeker stays queued until it is matched or unqueued; a room's entry stays
 * until ForgetPrivate removes it, while `started` says whether its second seat is taken. `variant`
 * indexes the arrays directly, so it must lie between 0 and online::VARIANTS - 1.
 */
#include "server/in_process_directory.h"

#include <algorithm>
#include <cmath>

namespace stackmate::server {

// A second caller takes the first one out instead of joining it, so a queue here holds one seeker
// at most.
void InProcessDirectory::Queue(int variant, const Seeker& self,
                               std::function<void(std::optional<Seeker>)> done) {
    auto& queue = queues_[static_cast<size_t>(variant)];
    if (queue.empty()) {
        queue.push_back(self);
        return done(std::nullopt);
    }
    // The partner leaves the queue before the callback runs, so a callback that queues again
    // cannot meet the same entry.
    Seeker partner = std::move(queue.front());
    queue.pop_front();
    done(std::move(partner));
}

void InProcessDirectory::Unqueue(int variant, const Seeker& self) {
    auto& queue = queues_[static_cast<size_t>(variant)];
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [&](const Seeker& s) { return s.connection == self.connection; }),
                queue.end());
}

void InProcessDirectory::QueueRated(int variant, const Seeker& self, double window,
                                    std::function<void(std::optional<Seeker>)> done) {
    auto& queue = ratedQueues_[static_cast<size_t>(variant)];
    // Asking again, say with a wider window, replaces the connection's earlier entry. This must
    // come before the search, because erasing from the vector invalidates its iterators.
    UnqueueRated(variant, self);
    auto best = queue.end();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        const double distance = std::abs(it->rating - self.rating);
        // The nearest rating within the asker's window wins, and the earlier entry wins a tie.
        // With a rating of 1500 and a window of 100, waiting players at 1450, 1550 and 1610 give
        // 1450: the second only equals its distance of 50, and the third is 110 away. An account
        // is not paired with itself over two connections.
        if (it->account != self.account && distance <= window &&
            (best == queue.end() || distance < std::abs(best->rating - self.rating)))
            best = it;
    }
    if (best == queue.end()) {
        queue.push_back(self);
        return done(std::nullopt);
    }
    Seeker partner = std::move(*best);
    queue.erase(best);
    done(std::move(partner));
}

void InProcessDirectory::UnqueueRated(int variant, const Seeker& self) {
    auto& queue = ratedQueues_[static_cast<size_t>(variant)];
    std::erase_if(queue, [&](const Seeker& s) { return s.connection == self.connection; });
}

void InProcessDirectory::ClaimPrivate(int variant, const std::string& secret,
                                      const std::string& newRoom,
                                      std::function<void(PrivateClaim)> done) {
    // An existing entry is left untouched, so three claims of one secret give OPENED, JOINED and
    // FULL in turn, and the joiner gets the first claimant's room.
    auto [it, opened] = privateRooms_.try_emplace({variant, secret}, NamedRoom{newRoom, false});
    if (opened) return done({PrivateClaim::OPENED, {"", newRoom}});
    if (it->second.started) return done({PrivateClaim::FULL, {}});
    it->second.started = true;
    done({PrivateClaim::JOINED, {"", it->second.roomId}});
}

void InProcessDirectory::ForgetPrivate(int variant, const std::string& secret,
                                       const std::string& room) {
    // The room is compared too, so a late call for an old room leaves alone an entry since opened
    // under the same secret.
    auto it = privateRooms_.find({variant, secret});
    if (it != privateRooms_.end() && it->second.roomId == room) privateRooms_.erase(it);
}

void InProcessDirectory::ReleaseSeat(int variant, const std::string& secret,
                                     const std::string& room) {
    auto it = privateRooms_.find({variant, secret});
    // The entry itself stays, so the next claim of the secret joins this room again.
    if (it != privateRooms_.end() && it->second.roomId == room) it->second.started = false;
}

void InProcessDirectory::FindWatchable(const std::string& secret,
                                       std::function<void(std::optional<RoomHome>)> done) {
    // The secret comes without a variant, so each is tried in ascending order and the lowest with
    // a started room is returned.
    for (int variant = 0; variant < online::VARIANTS; ++variant) {
        auto it = privateRooms_.find({variant, secret});
        if (it != privateRooms_.end() && it->second.started)
            return done(RoomHome{"", it->second.roomId});
    }
    done(std::nullopt);
}

void InProcessDirectory::FindRoom(const std::string&, const std::string&, FoundRoom done) {
    done(std::nullopt, std::nullopt);
}

}  // namespace stackmate::server
