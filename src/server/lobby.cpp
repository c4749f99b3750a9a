#include "server/lobby.h"

#include <algorithm>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "online/turn_payload.h"

namespace stackmate::server {

using namespace stackmate::online;

namespace {

// Room ids are 128 random bits in hex: a room cannot be guessed from another's id.
std::string RandomToken() {
    std::random_device device;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        token += part;
    }
    return token;
}

}  // namespace

Lobby::Lobby(boost::asio::any_io_executor executor, const RulesData& rules,
             const ServerOptions& options)
    : executor_(std::move(executor)),
      rules_(rules),
      options_(options),
      nodeCheck_(executor_),
      random_(std::random_device{}()) {}

Lobby::~Lobby() = default;

Lobby::Client* Lobby::Find(uint64_t connection) {
    auto it = clients_.find(connection);
    return it == clients_.end() ? nullptr : &it->second;
}

void Lobby::Send(uint64_t connection, const std::string& text) {
    Client* client = Find(connection);
    if (client != nullptr && client->stage != Stage::CLOSING) client->peer->Send(text);
}

void Lobby::OnOpen(std::shared_ptr<Peer> peer) {
    const uint64_t id = peer->Id();
    clients_[id].peer = std::move(peer);
    connectionCount_ = clients_.size() - remoteIds_.size();
    spdlog::info("connection {} opened", id);
}

void Lobby::CloseClient(Client& client) {
    if (client.stage == Stage::CLOSING) return;
    Leave(client);
    client.stage = Stage::CLOSING;
    client.peer->Close();
}

void Lobby::Refuse(Client& client, const char* reason) {
    ++metrics_.rejectedMessages;
    spdlog::warn("connection {} refused: {}", client.peer->Id(), reason);
    client.peer->Send(EncodeMalformed());
    CloseClient(client);
}

void Lobby::RefuseFrame(uint64_t connection, const char* reason) {
    Client* client = Find(connection);
    if (client != nullptr && client->stage != Stage::CLOSING) Refuse(*client, reason);
}

void Lobby::OnClosed(uint64_t connection) {
    Client* client = Find(connection);
    if (client == nullptr) return;
    Leave(*client);
    spdlog::info("connection {} closed", connection);
    if (!client->remoteKey.empty()) remoteIds_.erase(client->remoteKey);
    clients_.erase(connection);
    connectionCount_ = clients_.size() - remoteIds_.size();
}

void Lobby::CloseAll() {
    nodeCheck_.cancel();
    if (bus_ != nullptr) HandOverRooms();
    // This node's own connections first: the players of other nodes in its public rooms are
    // then told that their opponent left before they are let go.
    std::vector<uint64_t> ids;
    for (const auto& [id, client] : clients_)
        if (client.remoteKey.empty()) ids.push_back(id);
    for (const auto& [id, client] : clients_)
        if (!client.remoteKey.empty()) ids.push_back(id);
    for (uint64_t id : ids)
        if (Client* client = Find(id)) CloseClient(*client);
}

void Lobby::OnMessage(uint64_t connection, std::string_view text) {
    Client* found = Find(connection);
    if (found == nullptr || found->stage == Stage::CLOSING) return;
    Client& client = *found;
    if (client.stage == Stage::FORWARDED) {
        bus_->Up(client.home, {NodeFrame::MESSAGE, NodeName(), connection, 0, std::string(text)});
        return;
    }
    const auto message = DecodeClientMessage(text);
    if (!message) {
        Refuse(client, "malformed message");
        return;
    }
    const ClientMessage& m = *message;
    switch (client.stage) {
        case Stage::NEW:
            if (m.id == SM_NAME) return Hello(client, m);
            if (m.id == SM_RECONNECT) return Reconnect(client, m, text);
            if (m.id == SM_SPECTATE) return Spectate(client, m.secret, text);
            break;
        case Stage::READY:
            if (m.id == SM_JOIN_PUBLIC) return JoinPublic(client, m.variant);
            if (m.id == SM_JOIN_PRIVATE) return JoinPrivate(client, m.variant, m.secret);
            break;
        case Stage::PLAYING:
            if (m.id == SM_GAME) return Relay(client, m.payload);
            if (m.id == SM_RESTART) return Rematch(client);
            break;
        case Stage::SPECTATING:
            if (m.id == SM_SPEC_PROGRESS) return SpectatorProgress(client, m.count);
            break;
        default:
            break;
    }
    Refuse(client, "message out of place");
}

// ----- hello and matchmaking -----

void Lobby::Hello(Client& client, const ClientMessage& m) {
    if (m.version != MULTIPLAYER_VERSION) {
        const bool old = m.version < MULTIPLAYER_VERSION;
        spdlog::info("connection {} refused: protocol version {}", client.peer->Id(), m.version);
        ++metrics_.rejectedMessages;
        client.peer->Send(EncodeHelloAnswer(old ? HELLO_CLIENT_OLD : HELLO_SERVER_OLD));
        CloseClient(client);
        return;
    }
    client.name = CleanPlayerName(m.name);
    client.stage = Stage::READY;
    client.peer->Send(EncodeHelloAnswer(HELLO_ACCEPTED));
}

void Lobby::JoinPublic(Client& client, int variant) {
    client.stage = Stage::PENDING;
    client.variant = variant;
    client.joinText = EncodeJoinPublic(variant);
    const Seeker self{NodeName(), client.peer->Id(), client.name};
    directory_->Queue(variant, self, [this, self, variant](std::optional<Seeker> partner) {
        Client* c = Find(self.connection);
        const bool waiting = c != nullptr && c->stage == Stage::PENDING;
        if (!partner) {
            if (waiting)
                c->stage = Stage::QUEUED;
            else
                directory_->Unqueue(variant, self);
        } else if (!waiting) {
            Requeue(*partner, variant);
        } else {
            Paired(*c, *partner, variant);
        }
    });
}

void Lobby::Paired(Client& client, const Seeker& partner, int variant) {
    if (!IsHere(partner.node)) {
        // The partner was queued first: its node referees.
        Forward(client, {partner.node, NewRoomId()},
                {NodeFrame::PAIR, NodeName(), client.peer->Id(), partner.connection,
                 std::to_string(variant) + "\n" + client.name});
        return;
    }
    const Client* other = Find(partner.connection);
    if (other == nullptr || other->stage != Stage::QUEUED || other->variant != variant) {
        // It left as it was taken: look again.
        return JoinPublic(client, variant);
    }
    auto room = OpenRoom(false, variant, "", NewRoomId());
    StartRoom(*room, partner.connection, client.peer->Id());
}

void Lobby::Requeue(const Seeker& partner, int variant) {
    if (!IsHere(partner.node)) {
        bus_->Up({partner.node, NewRoomId()},
                 {NodeFrame::REQUEUE, NodeName(), 0, partner.connection, {}});
        return;
    }
    Client* other = Find(partner.connection);
    if (other != nullptr && other->stage == Stage::QUEUED && other->variant == variant)
        JoinPublic(*other, variant);
}

void Lobby::JoinPrivate(Client& client, int variant, const std::string& secret) {
    client.stage = Stage::PENDING;
    client.variant = variant;
    client.joinText = EncodeJoinPrivate(variant, secret);
    const uint64_t self = client.peer->Id();
    const std::string newRoom = NewRoomId();
    if (bus_ != nullptr) claimsInFlight_[newRoom];
    directory_->ClaimPrivate(
        variant, secret, newRoom, [this, self, variant, secret, newRoom](PrivateClaim claim) {
            std::optional<NodeFrame> earlyJoin;
            if (auto it = claimsInFlight_.find(newRoom); it != claimsInFlight_.end()) {
                earlyJoin = std::move(it->second);
                claimsInFlight_.erase(it);
            }
            Client* c = Find(self);
            if (c != nullptr && c->stage == Stage::PENDING)
                Claimed(*c, claim, variant, secret, newRoom);
            else if (claim.kind == PrivateClaim::OPENED)
                directory_->ForgetPrivate(variant, secret, newRoom);
            else if (claim.kind == PrivateClaim::JOINED)
                directory_->ReleaseSeat(variant, secret, claim.home.roomId);
            if (earlyJoin) FromPlayerNode(newRoom, *earlyJoin);
        });
}

void Lobby::Claimed(Client& client, const PrivateClaim& claim, int variant,
                    const std::string& secret, const std::string& newRoom) {
    const uint64_t self = client.peer->Id();
    if (claim.kind == PrivateClaim::FULL) {
        spdlog::info("connection {} refused: private room full", self);
        ++metrics_.rejectedMessages;
        client.peer->Send(EncodeNoRoom());
        CloseClient(client);
        return;
    }
    if (claim.kind == PrivateClaim::OPENED) {
        auto room = OpenRoom(true, variant, secret, newRoom);
        room->seats[0] = self;
        room->names[0] = client.name;
        client.stage = Stage::WAITING;
        client.room = room;
        return;
    }
    if (!IsHere(claim.home.node)) {
        Forward(client, claim.home, {NodeFrame::JOIN, NodeName(), self, 0, client.name});
        return;
    }
    auto it = rooms_.find(claim.home.roomId);
    if (it == rooms_.end() || it->second->started) {
        // The room closed as it was joined: its name is free again.
        return JoinPrivate(client, variant, secret);
    }
    StartRoom(*it->second, it->second->seats[0], self);
}

std::shared_ptr<Room> Lobby::OpenRoom(bool isPrivate, int variant, const std::string& secret,
                                      const std::string& id) {
    auto room = std::make_shared<Room>(executor_, rooms_.count(id) ? NewRoomId() : id, isPrivate,
                                       variant, secret);
    rooms_[room->id] = room;
    directory_->RoomOpened(room->id);
    spdlog::info("room {} opened ({} match, variant {})", room->LogId(),
                 isPrivate ? "private" : "public", variant);
    return room;
}

std::string Lobby::NewRoomId() {
    std::string id;
    do {
        id = RandomToken();
    } while (rooms_.count(id) != 0);
    return id;
}

void Lobby::StartRoom(Room& room, uint64_t first, uint64_t second) {
    Client* a = Find(first);
    Client* b = Find(second);
    if (a == nullptr || b == nullptr) return;
    const int firstSeat = static_cast<int>(random_() % 2);
    room.seats[firstSeat] = first;
    room.seats[1 - firstSeat] = second;
    room.names[firstSeat] = a->name;
    room.names[1 - firstSeat] = b->name;
    room.started = true;
    room.referee = CreateLiveReferee(rules_, room.variant);
    room.referee->NewGame(false);
    std::shared_ptr<Room> shared = rooms_.at(room.id);
    for (int seat = 0; seat < 2; ++seat) {
        Client* c = Find(room.seats[seat]);
        c->stage = Stage::PLAYING;
        c->room = shared;
        c->peer->Send(EncodeMatchFound(seat, room.names[1 - seat], room.id));
    }
    spdlog::info("room {} started: connections {} and {}", room.LogId(), room.seats[0],
                 room.seats[1]);
    StartMoveClock(room);
}

// ----- reconnect and spectators -----

void Lobby::RefuseNoRoom(Client& client, const char* reason) {
    spdlog::info("connection {} refused: {}", client.peer->Id(), reason);
    ++metrics_.rejectedMessages;
    client.peer->Send(EncodeNoRoom());
    CloseClient(client);
}

void Lobby::Reconnect(Client& client, const ClientMessage& m, std::string_view text) {
    auto it = rooms_.find(m.roomid);
    if (it != rooms_.end()) {
        Room& room = *it->second;
        const int seat =
            room.isPrivate && room.secret == m.secret ? SeatToRetake(room, m.count) : -1;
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
                return Forward(*c, *home, {NodeFrame::OPEN, NodeName(), self, 0, text});
            RefuseNoRoom(*c, "no seat to retake");
        });
}

void Lobby::RetakeSeat(Client& client, Room& room, int seat, int turns) {
    room.holdTimers[seat].cancel();
    room.held[seat] = false;
    room.seats[seat] = client.peer->Id();
    client.stage = Stage::PLAYING;
    client.room = rooms_.at(room.id);
    client.name = room.names[seat];
    spdlog::info("room {}: connection {} retook seat {}", room.LogId(), client.peer->Id(), seat);
    const int recorded = static_cast<int>(room.moves.size());
    if (turns < recorded) {
        for (int i = turns; i < recorded; ++i)
            client.peer->Send(EncodeRelayed(room.moves[i]));
    } else if (turns > recorded) {
        client.peer->Send(EncodeSendNewest());
    }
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

void Lobby::Spectate(Client& client, const std::string& secret, std::string_view text) {
    client.stage = Stage::PENDING;
    const uint64_t self = client.peer->Id();
    directory_->FindWatchable(
        secret, [this, self, text = std::string(text)](std::optional<RoomHome> home) {
            Client* c = Find(self);
            if (c == nullptr || c->stage != Stage::PENDING) return;
            if (home && !IsHere(home->node))
                return Forward(*c, *home, {NodeFrame::OPEN, NodeName(), self, 0, text});
            auto it = home ? rooms_.find(home->roomId) : rooms_.end();
            if (it == rooms_.end() || !it->second->started)
                return RefuseNoRoom(*c, "no room to watch");
            Watch(*c, it->second);
        });
}

void Lobby::Watch(Client& client, const std::shared_ptr<Room>& room) {
    client.stage = Stage::SPECTATING;
    client.room = room;
    client.spectatorLive = false;
    room->spectators.push_back(client.peer->Id());
    SendSnapshot(*room, client.peer->Id());
    spdlog::info("room {}: connection {} watches", room->LogId(), client.peer->Id());
}

void Lobby::SendSnapshot(Room& room, uint64_t spectator) {
    if (Client* c = Find(spectator)) c->spectatorLive = false;
    Send(spectator, EncodeSnapshot(room.variant, room.names, room.moves));
}

void Lobby::SpectatorProgress(Client& client, int count) {
    Room& room = *client.room;
    for (size_t i = static_cast<size_t>(count); i < room.moves.size(); ++i)
        client.peer->Send(EncodeRelayed(room.moves[i]));
    client.spectatorLive = true;
}

void Lobby::SendToWatchers(Room& room, const std::string& text) {
    for (uint64_t id : room.spectators) {
        Client* c = Find(id);
        if (c != nullptr && c->spectatorLive) Send(id, text);
    }
}

// ----- the game -----

void Lobby::Relay(Client& client, const std::string& payload) {
    Room& room = *client.room;
    const int seat = room.SeatOf(client.peer->Id());
    if (!room.started || seat < 0) return Refuse(client, "relay before the game started");
    if (payload == REMATCH_VOTE) return Vote(client, room, seat);
    const auto turn = ParseTurnPayload(payload);
    if (!turn) return Refuse(client, "malformed move");
    const RefereeVerdict verdict = room.referee->Play(seat, *turn);
    if (!verdict.accepted) {
        spdlog::debug("room {}: seat {} sent {} with seat {} to move", room.LogId(), seat, payload,
                      room.referee->PlayerToMove());
        return Refuse(client, "illegal or untimely move");
    }
    ++metrics_.relays;
    spdlog::trace("room {}: seat {} played {}", room.LogId(), seat, payload);
    room.moves.push_back(payload);
    room.movers.push_back(seat);
    const std::string relayed = EncodeRelayed(payload);
    Send(room.seats[1 - seat], relayed);
    SendToWatchers(room, relayed);
    if (verdict.ended)
        EndGame(room, verdict.winner);
    else
        StartMoveClock(room);
}

void Lobby::Vote(Client& client, Room& room, int seat) {
    (void)client;
    if (room.votes[seat]) return;  // a repeated vote changes nothing
    room.votes[seat] = true;
    // Voting during a game concedes it: no turn is taken after, and no clock runs.
    room.referee->EndGame();
    room.moveClock.cancel();
    ++metrics_.relays;
    Send(room.seats[1 - seat], EncodeRelayed(REMATCH_VOTE));
    // Each client restarts as soon as it has seen both votes, and the first mover may play
    // before player 0's message 7 arrives on its own connection: the referee restarts now.
    if (room.votes[0] && room.votes[1]) {
        room.votes = {false, false};
        room.restartUnconfirmed = true;
        room.moves.clear();
        room.movers.clear();
        room.referee->NewGame(room.isPrivate);
        spdlog::info("room {}: rematch", room.LogId());
        for (uint64_t id : room.spectators)
            SendSnapshot(room, id);
        StartMoveClock(room);
    }
}

void Lobby::Rematch(Client& client) {
    Room& room = *client.room;
    if (room.SeatOf(client.peer->Id()) != 0 || !room.restartUnconfirmed)
        return Refuse(client, "rematch without both votes");
    room.restartUnconfirmed = false;
}

void Lobby::EndGame(Room& room, int winner) {
    room.moveClock.cancel();
    room.referee->EndGame();
    const std::string result = EncodeResult(winner);
    for (uint64_t id : room.seats)
        Send(id, result);
    SendToWatchers(room, result);
    spdlog::info("room {}: game over, winner {}", room.LogId(), winner);
}

void Lobby::StartMoveClock(Room& room) {
    if (room.isPrivate) return;
    room.moveClock.expires_after(options_.moveLimit + options_.moveGrace);
    std::weak_ptr<Room> weak = rooms_.at(room.id);
    room.moveClock.async_wait([this, weak](const boost::system::error_code& error) {
        auto room = weak.lock();
        if (!error && room) OnMoveClock(room);
    });
}

void Lobby::OnMoveClock(const std::shared_ptr<Room>& room) {
    if (room->referee == nullptr || room->referee->IsEnded() || rooms_.count(room->id) == 0) return;
    const int late = room->referee->PlayerToMove();
    spdlog::info("room {}: seat {} ran out of time", room->LogId(), late);
    EndGame(*room, 1 - late);
    CloseRoom(*room, true);
}

// ----- leaving -----

void Lobby::Leave(Client& client) {
    const uint64_t self = client.peer->Id();
    if (client.stage == Stage::QUEUED) directory_->Unqueue(client.variant, {NodeName(), self, {}});
    if (client.stage == Stage::FORWARDED && !client.endedByReferee)
        bus_->Up(client.home, {NodeFrame::GONE, NodeName(), self, 0, {}});
    std::shared_ptr<Room> room = std::move(client.room);
    const Stage stage = client.stage;
    client.stage = stage == Stage::CLOSING ? Stage::CLOSING : Stage::READY;
    if (room == nullptr || rooms_.count(room->id) == 0) {
        return;
    }
    if (stage == Stage::SPECTATING) {
        auto& s = room->spectators;
        s.erase(std::remove(s.begin(), s.end(), self), s.end());
    } else if (stage == Stage::WAITING) {
        CloseRoom(*room, false);
    } else if (stage == Stage::PLAYING) {
        const int seat = room->SeatOf(self);
        if (seat >= 0) {
            room->seats[seat] = 0;
            if (room->isPrivate) {
                HoldSeat(room, seat);
            } else {
                CloseForOpponent(*room, seat);
            }
        }
    }
}

void Lobby::HoldSeat(const std::shared_ptr<Room>& room, int seat) {
    room->held[seat] = true;
    room->moveClock.cancel();
    spdlog::info("room {}: seat {} held for its player", room->LogId(), seat);
    room->holdTimers[seat].expires_after(options_.seatHold);
    std::weak_ptr<Room> weak = room;
    room->holdTimers[seat].async_wait([this, weak, seat](const boost::system::error_code& error) {
        auto room = weak.lock();
        if (error || !room || !room->held[seat] || rooms_.count(room->id) == 0) return;
        spdlog::info("room {}: seat {} given up", room->LogId(), seat);
        CloseForOpponent(*room, seat);
    });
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
    for (auto& timer : room.holdTimers)
        timer.cancel();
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

std::string Lobby::MetricsText() {
    metrics_.connections = static_cast<int64_t>(clients_.size() - remoteIds_.size());
    metrics_.queuedPlayers = 0;
    metrics_.forwardedPlayers = 0;
    for (const auto& [id, client] : clients_) {
        metrics_.queuedPlayers += client.stage == Stage::QUEUED;
        metrics_.forwardedPlayers += client.stage == Stage::FORWARDED;
    }
    metrics_.remotePlayers = static_cast<int64_t>(remoteIds_.size());
    metrics_.rooms = static_cast<int64_t>(rooms_.size());
    int64_t watching = 0;
    for (const auto& [id, room] : rooms_)
        watching += static_cast<int64_t>(room->spectators.size());
    metrics_.spectators = watching;
    return metrics_.Prometheus();
}

}  // namespace stackmate::server
