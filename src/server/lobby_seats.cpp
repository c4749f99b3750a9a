// The lobby's seats: a dropped player's seat held and retaken (with its credential, or by the
// turns for older clients), the caps on held seats, leaving and closing rooms.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "server/lobby.h"

namespace stackmate::server {

using namespace stackmate::online;

bool Lobby::Throttled(Client& client) {
    if (joinThrottle_.Allowed(client.peer->Address(), JoinThrottle::Clock::now())) return false;
    ++metrics_.throttledJoins;
    spdlog::warn("connection {} from {} refused: too many failed room lookups", client.peer->Id(),
                 client.peer->Address());
    client.peer->Send(EncodeNoRoom());
    CloseClient(client);
    return true;
}

void Lobby::RefuseNoRoom(Client& client, const char* reason) {
    spdlog::info("connection {} from {} refused: {}", client.peer->Id(), client.peer->Address(),
                 reason);
    ++metrics_.rejectedMessages;
    joinThrottle_.Failed(client.peer->Address(), JoinThrottle::Clock::now());
    client.peer->Send(EncodeNoRoom());
    CloseClient(client);
}

void Lobby::Reconnect(Client& client, const ClientMessage& m, std::string_view text) {
    if (Throttled(client)) return;
    auto it = rooms_.find(m.roomid);
    if (it != rooms_.end()) {
        Room& room = *it->second;
        const int seat = SeatForReconnect(room, m);
        if (seat < 0) return RefuseNoRoom(client, "no seat to retake");
        return RetakeSeat(client, room, seat, m.count);
    }
    // Not a room of this node: perhaps another's.
    client.stage = Stage::PENDING;
    const uint64_t self = client.peer->Id();
    directory_->FindRoom(
        m.roomid, m.secret,
        [this, self, text = std::string(text)](std::optional<RoomHome> home,
                                               std::optional<HandedRoom> handed) {
            Client* c = Find(self);
            const bool adopted = handed && Adopt(*handed);
            if (c == nullptr || c->stage != Stage::PENDING) return;
            if (adopted || (home && IsHere(home->node) && rooms_.count(home->roomId) != 0)) {
                // The room is this node's now: the reconnect is answered here.
                c->stage = Stage::NEW;
                return OnMessage(self, text);
            }
            if (home && !IsHere(home->node))
                return Forward(*c, *home,
                               {NodeFrame::OPEN, NodeName(), self, 0, text, c->peer->Address()});
            RefuseNoRoom(*c, "no seat to retake");
        });
}

int Lobby::SeatForReconnect(const Room& room, const ClientMessage& m) const {
    if (!room.isPrivate || !SameSecret(room.secret, m.secret)) return -1;
    if (m.id == SM_RECONNECT_SEAT) {
        // A credential opens its own seat and no other, and only while that seat is held: the
        // player holding the other seat cannot take this one with its own.
        const std::string digest = hash_.Hex(m.credential);
        for (int seat = 0; seat < 2; ++seat)
            if (SameSecret(room.credentialDigests[seat], digest))
                return room.held[seat] ? seat : -1;
        return -1;
    }
    // An older client, which knows no credential: the seat its turns tell, unless that seat's
    // client keeps a credential.
    const int seat = SeatToRetake(room, m.count);
    return seat >= 0 && !room.credentialKept[seat] ? seat : -1;
}

void Lobby::RetakeSeat(Client& client, Room& room, int seat, int turns) {
    ReleaseHold(room, seat);
    EnsureReferee(room);
    room.seats[seat] = client.peer->Id();
    room.addresses[seat] = client.peer->Address();
    client.stage = Stage::PLAYING;
    client.room = rooms_.at(room.id);
    client.name = room.names[seat];
    spdlog::info("room {}: connection {} from {} retook seat {}", room.LogId(), client.peer->Id(),
                 client.peer->Address(), seat);
    if (const Client* other = Find(room.seats[1 - seat]);
        other != nullptr && other->readsDetails && !room.held[1 - seat])
        Send(room.seats[1 - seat], EncodeOpponentBack());
    CatchUp(client, room, seat, turns);
}

void Lobby::CatchUp(Client& client, Room& room, int seat, int turns) {
    const int recorded = static_cast<int>(room.moves.size());
    if (room.droppedInGame[seat] != room.game) {
        // The player had voted for a rematch and dropped; the opponent's vote started the new
        // game. Its client sees that vote, restarts, and gets the new game's turns.
        client.peer->Send(EncodeRelayed(REMATCH_VOTE));
        turns = 0;
    }
    if (turns < recorded) {
        for (int i = turns; i < recorded; ++i)
            client.peer->Send(EncodeRelayed(room.moves[i]));
    } else if (turns > recorded) {
        client.peer->Send(EncodeSendNewest());
    }
    // A concession or a rematch vote made meanwhile, and the end the rules saw.
    if (room.votes[1 - seat]) client.peer->Send(EncodeRelayed(REMATCH_VOTE));
    if (room.result) client.peer->Send(EncodeResult(*room.result, room.resultReason));
    if (!room.spectators.empty())
        client.peer->Send(EncodeWatchers(static_cast<int>(room.spectators.size())));
}

int Lobby::SeatToRetake(const Room& room, int turns) const {
    if (room.held[0] != room.held[1]) return room.held[0] ? 0 : 1;
    if (!room.held[0]) return -1;
    // Both players dropped: the turns the client has tell its seat where they can. A client
    // that lacks turns lacks its opponent's; one ahead of the server holds its own turn, made
    // by the seat to move.
    const int recorded = static_cast<int>(room.moves.size());
    if (turns >= 0 && turns < recorded) return 1 - room.movers[static_cast<size_t>(turns)];
    if (turns > recorded && room.referee != nullptr) return room.referee->PlayerToMove();
    return 0;
}

void Lobby::KeepCredential(Client& client) {
    Room& room = *client.room;
    const int seat = room.SeatOf(client.peer->Id());
    if (!room.isPrivate || seat < 0) return Refuse(client, "no credential to keep");
    room.credentialKept[seat] = true;
}

// ----- held seats -----

bool Lobby::CanHold(const std::string& address) const {
    if (heldSeats_ >= options_.maxHeldSeats) return false;
    auto it = heldByAddress_.find(address);
    return it == heldByAddress_.end() || it->second < options_.maxHeldSeatsPerAddress;
}

void Lobby::HoldSeat(const std::shared_ptr<Room>& room, int seat) {
    room->held[seat] = true;
    room->droppedInGame[seat] = room->game;
    ++heldSeats_;
    ++heldByAddress_[room->addresses[seat]];
    room->moveClock.cancel();
    spdlog::info("room {}: seat {} held for its player", room->LogId(), seat);
    // The opponent, still there, hears how long it may wait.
    if (const Client* other = Find(room->seats[1 - seat]);
        other != nullptr && other->readsDetails && !room->held[1 - seat])
        Send(room->seats[1 - seat],
             EncodeOpponentAway(static_cast<int>(options_.seatHold.count())));
    room->holdTimers[seat].expires_after(options_.seatHold);
    std::weak_ptr<Room> weak = room;
    room->holdTimers[seat].async_wait([this, weak, seat](const boost::system::error_code& error) {
        auto room = weak.lock();
        if (error || !room || !room->held[seat] || rooms_.count(room->id) == 0) return;
        spdlog::info("room {}: seat {} given up", room->LogId(), seat);
        if (Running(*room)) FinishGame(*room, 1 - seat, online::END_DISCONNECT);
        ReleaseHold(*room, seat);
        CloseForOpponent(*room, seat);
    });
    DropIdleReferee(*room);
}

void Lobby::ReleaseHold(Room& room, int seat) {
    if (!room.held[seat]) return;
    room.held[seat] = false;
    room.holdTimers[seat].cancel();
    --heldSeats_;
    auto it = heldByAddress_.find(room.addresses[seat]);
    if (it != heldByAddress_.end() && --it->second <= 0) heldByAddress_.erase(it);
}

void Lobby::DropIdleReferee(Room& room) {
    // A game without a turn is the same game made anew: nothing of it needs keeping.
    if (room.held[0] && room.held[1] && room.moves.empty() && room.game == 0 && !room.votes[0] &&
        !room.votes[1])
        room.referee.reset();
}

void Lobby::EnsureReferee(Room& room) {
    if (room.referee) return;
    room.referee = CreateLiveReferee(rules_, room.variant);
    room.referee->NewGame(false);
}

// ----- leaving -----

void Lobby::Leave(Client& client) {
    const uint64_t self = client.peer->Id();
    if (client.stage == Stage::QUEUED && client.rated)
        directory_->UnqueueRated(client.variant, SeekerOf(client));
    else if (client.stage == Stage::QUEUED)
        directory_->Unqueue(client.variant, {NodeName(), self, {}});
    client.rated = false;
    if (client.stage == Stage::FORWARDED && !client.endedByReferee)
        bus_->Up(client.home, {NodeFrame::GONE, NodeName(), self, 0, {}, {}});
    std::shared_ptr<Room> room = std::move(client.room);
    const Stage stage = client.stage;
    client.stage = stage == Stage::CLOSING ? Stage::CLOSING : Stage::READY;
    if (room == nullptr || rooms_.count(room->id) == 0) {
        return;
    }
    if (stage == Stage::SPECTATING) {
        auto& s = room->spectators;
        s.erase(std::remove(s.begin(), s.end(), self), s.end());
        TellWatcherCount(*room);
    } else if (stage == Stage::WAITING) {
        CloseRoom(*room, false);
    } else if (stage == Stage::PLAYING) {
        const int seat = room->SeatOf(self);
        if (seat < 0) return;
        room->seats[seat] = 0;
        // Leaving a public game, or being put out of any for a refused message, forfeits it.
        const bool forfeits = !room->isPrivate || client.misbehaved;
        if (forfeits && Running(*room))
            FinishGame(*room, 1 - seat,
                       client.misbehaved ? online::END_FORFEIT : online::END_DISCONNECT);
        if (forfeits) return CloseForOpponent(*room, seat);
        if (CanHold(room->addresses[seat])) return HoldSeat(room, seat);
        if (Running(*room)) FinishGame(*room, 1 - seat, online::END_DISCONNECT);
        ++metrics_.refusedHolds;
        spdlog::warn("room {}: seat {} not held: {} seats held, {} for {}", room->LogId(), seat,
                     heldSeats_, heldByAddress_[room->addresses[seat]], room->addresses[seat]);
        CloseForOpponent(*room, seat);
    }
}

void Lobby::CloseForOpponent(Room& room, int goneSeat) {
    const uint64_t other = room.seats[1 - goneSeat];
    if (Client* c = Find(other)) {
        Send(other, EncodeOpponentLeft());
        c->room.reset();
        if (c->stage != Stage::CLOSING) c->stage = Stage::READY;
    }
    CloseRoom(room, false);
}

void Lobby::CloseRoom(Room& room, bool closePlayers) {
    std::shared_ptr<Room> keep = rooms_.count(room.id) ? rooms_.at(room.id) : nullptr;
    room.moveClock.cancel();
    for (int seat = 0; seat < 2; ++seat)
        ReleaseHold(room, seat);
    rooms_.erase(room.id);
    directory_->RoomClosed(room.id);
    if (room.isPrivate) directory_->ForgetPrivate(room.variant, room.secret, room.id);
    // The watchers of a room that is gone have nothing left to see.
    std::vector<uint64_t> watchers = room.spectators;
    room.spectators.clear();
    for (uint64_t id : watchers)
        if (Client* c = Find(id)) {
            c->room.reset();
            CloseClient(*c);
        }
    for (uint64_t id : room.seats)
        if (Client* c = Find(id); c != nullptr && c->room.get() == &room) {
            c->room.reset();
            if (closePlayers)
                CloseClient(*c);
            else if (c->stage != Stage::CLOSING)
                c->stage = Stage::READY;
        }
    spdlog::info("room {} closed", room.LogId());
}

}  // namespace stackmate::server
