/*
 * Takes a connection from its opening to a started match and closes it again. A client's stage
 * decides which messages OnMessage accepts: a hello first, then a join, then play or watching. The
 * joins park the client in PENDING and ask the directory; the answer reaches a callback, which
 * looks the client up again by its id because it may have gone meanwhile. A pairing ends in
 * StartRoom, or in Forward when another node referees the room. CloseClient takes the player out
 * of its room, while the entry in clients_ stays until OnClosed erases it.
 */
#include "server/lobby.h"

#include "server/account_names.h"

#include <algorithm>
#include <cstdio>

#include <spdlog/spdlog.h>

namespace stackmate::server {

using namespace stackmate::online;

namespace {

// Room ids are 128 random bits in hex: a room cannot be guessed from another's id.
std::string RandomToken() {
    std::random_device device;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminating zero. The padding keeps the length fixed: a draw of
        // 42 gives "0000002a", and four draws give 32 characters. StartRoom uses the same tokens
        // as seat credentials.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        token += part;
    }
    return token;
}

}  // namespace

Lobby::Lobby(boost::asio::any_io_executor executor, const RulesData& rules,
             const ServerOptions& options, KeyedHash hash)
    : executor_(std::move(executor)),
      rules_(rules),
      options_(options),
      hash_(std::move(hash)),
      joinThrottle_(options.maxFailedJoinsPerMinute),
      memoryCheck_(executor_),
      nodeCheck_(executor_),
      random_(std::random_device{}()),
      ratedSearch_(executor_) {
    TrimMemory();
}

Lobby::~Lobby() = default;

// The pointer survives the adding of other clients, since an unordered_map keeps its elements in
// place, but not the erasing of this one. Code that runs later must keep the id and call this
// again.
Lobby::Client* Lobby::Find(uint64_t connection) {
    auto it = clients_.find(connection);
    return it == clients_.end() ? nullptr : &it->second;
}

// Text for a connection that is gone or closing is dropped silently, so callers need not check
// first.
void Lobby::Send(uint64_t connection, const std::string& text) {
    Client* client = Find(connection);
    if (client != nullptr && client->stage != Stage::CLOSING) client->peer->Send(text);
}

void Lobby::OnOpen(std::shared_ptr<Peer> peer) {
    // Read before the peer is moved into the map below.
    const uint64_t id = peer->Id();
    spdlog::info("connection {} opened from {}", id, peer->Address());
    clients_[id].peer = std::move(peer);
    // Players of other nodes are in clients_ too, so they are subtracted: 10 clients with 3 remote
    // ones count as 7 connections.
    connectionCount_ = clients_.size() - remoteIds_.size();
    peakLoad_ = std::max(peakLoad_, clients_.size() + rooms_.size());
}

void Lobby::CloseClient(Client& client) {
    if (client.stage == Stage::CLOSING) return;
    // Leave must run before the stage changes, because CLOSING would hide where the client stood.
    // The early return above makes a second close harmless to the room.
    Leave(client);
    client.stage = Stage::CLOSING;
    client.peer->Close();
}

void Lobby::Refuse(Client& client, const char* reason) {
    ++metrics_.rejectedMessages;
    spdlog::warn("connection {} from {} refused: {}", client.peer->Id(), client.peer->Address(),
                 reason);
    // Sent directly and before the close, as Send drops text once the stage is CLOSING.
    client.peer->Send(EncodeMalformed());
    // A player who cheats or floods gives its seat up at once: the opponent is not kept waiting.
    client.misbehaved = true;
    // The flag above has to be set by now: this call runs Leave, which settles what becomes of the
    // seat.
    CloseClient(client);
}

void Lobby::RefuseFrame(uint64_t connection, const char* reason) {
    Client* client = Find(connection);
    if (client != nullptr && client->stage != Stage::CLOSING) Refuse(*client, reason);
}

void Lobby::OnClosed(uint64_t connection) {
    Client* client = Find(connection);
    if (client == nullptr) return;
    // A client that CloseClient already handled passes through Leave a second time here, so Leave
    // must cope with one that has left.
    Leave(*client);
    spdlog::info("connection {} closed", connection);
    // The key lives in the client, so it is used before the entry is erased. The count below needs
    // both maps updated.
    if (!client->remoteKey.empty()) remoteIds_.erase(client->remoteKey);
    clients_.erase(connection);
    connectionCount_ = clients_.size() - remoteIds_.size();
}

void Lobby::CloseAll() {
    // Set before anything closes, so that games cut short by the stop can be told from finished
    // ones.
    stopping_ = true;
    nodeCheck_.cancel();
    memoryCheck_.cancel();
    ratedSearch_.cancel();
    // Rooms are handed over while their players are still seated; the closing below would take
    // them out.
    if (bus_ != nullptr) HandOverRooms();
    // This node's own connections first: the players of other nodes in its public rooms are
    // then told that their opponent left before they are let go.
    std::vector<uint64_t> ids;
    // The ids are collected first and looked up again one by one, so closing a client never
    // disturbs a running walk over clients_.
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
    // The referee's node judges these frames, so they are passed on undecoded, with the
    // connection's id to tell which player sent them.
    if (client.stage == Stage::FORWARDED) {
        bus_->Up(client.home,
                 {NodeFrame::MESSAGE, NodeName(), connection, 0, std::string(text), {}});
        return;
    }
    const auto message = DecodeClientMessage(text);
    if (!message) {
        Refuse(client, "malformed message");
        return;
    }
    const ClientMessage& m = *message;
    // A handled message returns from its case; one that does not fit the stage breaks out and is
    // refused at the end.
    switch (client.stage) {
        case Stage::NEW:
            if (m.id == SM_NAME) return Hello(client, m);
            if (m.id == SM_RECONNECT || m.id == SM_RECONNECT_SEAT)
                return Reconnect(client, m, text);
            if (m.id == SM_SPECTATE) return Spectate(client, m.secret, text);
            break;
        case Stage::READY:
            if (m.id == SM_JOIN_PUBLIC) return JoinPublic(client, m.variant);
            if (m.id == SM_JOIN_PRIVATE) return JoinPrivate(client, m.variant, m.secret);
            if (m.id == SM_REGISTER || m.id == SM_SIGN_IN || m.id == SM_RESUME_SESSION)
                return AccountRequest(client, m);
            if (m.id == SM_SIGN_OUT) return SignOut(client);
            if (m.id == SM_JOIN_RATED) return JoinRated(client, m.variant);
            break;
        case Stage::PLAYING:
            if (m.id == SM_GAME) return Relay(client, m.payload);
            if (m.id == SM_RESTART) return Rematch(client);
            if (m.id == SM_CREDENTIAL_KEPT) return KeepCredential(client);
            break;
        case Stage::SPECTATING:
            if (m.id == SM_SPEC_PROGRESS) return SpectatorProgress(client, m.count);
            break;
        // PENDING, QUEUED and WAITING land here: a client that is waiting for an answer or an
        // opponent is refused for any message it sends.
        default:
            break;
    }
    Refuse(client, "message out of place");
}

// ----- hello and matchmaking -----

void Lobby::Hello(Client& client, const ClientMessage& m) {
    // The answer tells which side is behind: with a server at version 5, a client at 4 gets
    // HELLO_CLIENT_OLD and one at 6 gets HELLO_SERVER_OLD. This does not go through Refuse, so the
    // client is not marked as misbehaving.
    if (m.version != MULTIPLAYER_VERSION) {
        const bool old = m.version < MULTIPLAYER_VERSION;
        spdlog::info("connection {} from {} refused: protocol version {}", client.peer->Id(),
                     client.peer->Address(), m.version);
        ++metrics_.rejectedMessages;
        client.peer->Send(EncodeHelloAnswer(old ? HELLO_CLIENT_OLD : HELLO_SERVER_OLD));
        CloseClient(client);
        return;
    }
    client.name = CleanPlayerName(m.name);
    if (accounts_ == nullptr) {
        client.stage = Stage::READY;
        client.peer->Send(EncodeHelloAnswer(HELLO_ACCEPTED));
        return;
    }
    // A guest may not pass for a registered player: the name of an account is marked as a
    // guest's (and is when the database cannot tell).
    client.stage = Stage::PENDING;
    const uint64_t self = client.peer->Id();
    // The callback keeps the id and not the reference, which could dangle by the time the answer
    // comes. The stage check drops an answer for a client that has closed since.
    accounts_->IsRegistered(client.name, [this, self](bool registered) {
        Client* c = Find(self);
        if (c == nullptr || c->stage != Stage::PENDING) return;
        if (registered) c->name = GuestName(c->name);
        c->stage = Stage::READY;
        c->peer->Send(EncodeHelloAnswer(HELLO_ACCEPTED));
    });
}

void Lobby::JoinPublic(Client& client, int variant) {
    client.stage = Stage::PENDING;
    client.variant = variant;
    client.joinText = EncodeJoinPublic(variant);
    const Seeker self{NodeName(), client.peer->Id(), client.name};
    // The directory either gives a partner or leaves this seeker in the queue. The client may have
    // gone by then, so both outcomes have to be undone for a client no longer PENDING.
    directory_->Queue(variant, self, [this, self, variant](std::optional<Seeker> partner) {
        Client* c = Find(self.connection);
        const bool waiting = c != nullptr && c->stage == Stage::PENDING;
        if (!partner) {
            // Without a partner the seeker now stands in the queue: the client waits there, or is
            // taken out again if it has gone.
            if (waiting)
                c->stage = Stage::QUEUED;
            else
                directory_->Unqueue(variant, self);
        } else if (!waiting) {
            // The partner was taken off the queue for a client that is gone, so it must search
            // again or it would wait forever.
            Requeue(*partner, variant);
        } else {
            Paired(*c, *partner, variant);
        }
    });
}

void Lobby::Paired(Client& client, const Seeker& partner, int variant) {
    // The forwarded text is the variant, a line break and the name, so variant 2 and the name Ann
    // travel as two lines, "2" and "Ann".
    if (!IsHere(partner.node)) {
        // The partner was queued first: its node referees.
        Forward(client, {partner.node, NewRoomId()},
                {NodeFrame::PAIR, NodeName(), client.peer->Id(), partner.connection,
                 std::to_string(variant) + "\n" + client.name, client.peer->Address()});
        return;
    }
    const Client* other = Find(partner.connection);
    // The directory's answer can be out of date: the partner may have left, or be queued for
    // another variant by now.
    if (other == nullptr || other->stage != Stage::QUEUED || other->variant != variant) {
        // It left as it was taken: look again.
        return JoinPublic(client, variant);
    }
    auto room = OpenRoom(false, variant, "", NewRoomId());
    // The partner goes first, which lets it keep its name if the two players' names clash.
    StartRoom(*room, partner.connection, client.peer->Id());
}

void Lobby::Requeue(const Seeker& partner, int variant) {
    if (!IsHere(partner.node)) {
        bus_->Up({partner.node, NewRoomId()},
                 {NodeFrame::REQUEUE, NodeName(), 0, partner.connection, {}, {}});
        return;
    }
    Client* other = Find(partner.connection);
    // Only a client still queued for this variant searches again; it becomes PENDING once more and
    // may be paired at once.
    if (other != nullptr && other->stage == Stage::QUEUED && other->variant == variant)
        JoinPublic(*other, variant);
}

void Lobby::JoinPrivate(Client& client, int variant, const std::string& secret) {
    if (Throttled(client)) return;
    client.stage = Stage::PENDING;
    client.variant = variant;
    client.joinText = EncodeJoinPrivate(variant, secret);
    const uint64_t self = client.peer->Id();
    const std::string newRoom = NewRoomId();
    // Makes an empty slot before the claim is sent, so that another node's join arriving ahead of
    // the answer has a place to wait.
    if (bus_ != nullptr) claimsInFlight_[newRoom];
    directory_->ClaimPrivate(
        variant, secret, newRoom, [this, self, variant, secret, newRoom](PrivateClaim claim) {
            // The slot is emptied and erased first, because the claim is no longer in flight
            // whatever becomes of the client.
            std::optional<NodeFrame> earlyJoin;
            if (auto it = claimsInFlight_.find(newRoom); it != claimsInFlight_.end()) {
                earlyJoin = std::move(it->second);
                claimsInFlight_.erase(it);
            }
            Client* c = Find(self);
            // If the client has gone, its claim is undone: a name it opened is forgotten and a
            // seat it took is released. A FULL answer took nothing.
            if (c != nullptr && c->stage == Stage::PENDING)
                Claimed(*c, claim, variant, secret, newRoom);
            else if (claim.kind == PrivateClaim::OPENED)
                directory_->ForgetPrivate(variant, secret, newRoom);
            else if (claim.kind == PrivateClaim::JOINED)
                directory_->ReleaseSeat(variant, secret, claim.home.roomId);
            // Replayed only after Claimed has had the chance to open the room that this join is
            // meant for.
            if (earlyJoin) FromPlayerNode(newRoom, *earlyJoin);
        });
}

void Lobby::Claimed(Client& client, const PrivateClaim& claim, int variant,
                    const std::string& secret, const std::string& newRoom) {
    const uint64_t self = client.peer->Id();
    if (claim.kind == PrivateClaim::FULL) return RefuseNoRoom(client, "private room full");
    if (claim.kind == PrivateClaim::OPENED) {
        auto room = OpenRoom(true, variant, secret, newRoom);
        // The opener sits in seat 0 only provisionally; StartRoom draws the seats when the second
        // player comes.
        room->seats[0] = self;
        room->names[0] = client.name;
        room->addresses[0] = client.peer->Address();
        client.stage = Stage::WAITING;
        client.room = room;
        return;
    }
    if (!IsHere(claim.home.node)) {
        Forward(client, claim.home,
                {NodeFrame::JOIN, NodeName(), self, 0, client.name, client.peer->Address()});
        return;
    }
    auto it = rooms_.find(claim.home.roomId);
    // A started room has no free seat to give, so it is treated like a closed one and the name is
    // claimed afresh.
    if (it == rooms_.end() || it->second->started) {
        // The room closed as it was joined: its name is free again.
        return JoinPrivate(client, variant, secret);
    }
    StartRoom(*it->second, it->second->seats[0], self);
}

std::shared_ptr<Room> Lobby::OpenRoom(bool isPrivate, int variant, const std::string& secret,
                                      const std::string& id) {
    // An id already in use here is replaced by a new one, so callers must go by the returned
    // room's id.
    auto room = std::make_shared<Room>(executor_, rooms_.count(id) ? NewRoomId() : id, isPrivate,
                                       variant, secret);
    rooms_[room->id] = room;
    directory_->RoomOpened(room->id);
    spdlog::info("room {} opened ({} match, variant {})", room->LogId(),
                 isPrivate ? "private" : "public", variant);
    return room;
}

// Draws again until no room of this node has the id. Rooms of other nodes are not checked; 128
// random bits make a clash with them very unlikely.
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
    // Both connections must still be clients; if either is missing, the room is left unchanged and
    // unstarted.
    if (a == nullptr || b == nullptr) return;
    // Draws who gets which seat: a 1 puts the first player in seat 1 and the second in seat 0.
    // This overwrites a private room's provisional seating.
    const int firstSeat = static_cast<int>(random_() % 2);
    room.seats[firstSeat] = first;
    room.seats[1 - firstSeat] = second;
    room.names[firstSeat] = a->name;
    // Two players of one game never show the same name.
    room.names[1 - firstSeat] = DistinctPlayerName(b->name, a->name);
    room.addresses[firstSeat] = a->peer->Address();
    room.addresses[1 - firstSeat] = b->peer->Address();
    room.started = true;
    room.startedAtMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    for (int seat = 0; seat < 2; ++seat) {
        const Client* c = seat == firstSeat ? a : b;
        // Account 0 stands for a guest, which is why the rated check below demands two accounts
        // other than 0.
        room.accounts[seat] = c->account ? c->account->account : 0;
        if (c->account) room.ratings[seat] = c->account->ratings[static_cast<size_t>(room.variant)];
    }
    // Rated only between two accounts, and never one account against itself.
    room.rated = room.rated && room.accounts[0] != 0 && room.accounts[1] != 0 &&
                 room.accounts[0] != room.accounts[1];
    // The referee is ready before either player hears of the match.
    EnsureReferee(room);
    // Clients share ownership of the room, so the pointer is taken from rooms_; at() throws if the
    // room was not registered by OpenRoom.
    std::shared_ptr<Room> shared = rooms_.at(room.id);
    for (int seat = 0; seat < 2; ++seat) {
        Client* c = Find(room.seats[seat]);
        c->stage = Stage::PLAYING;
        c->room = shared;
        c->name = room.names[seat];
        c->peer->Send(EncodeMatchFound(seat, room.names[1 - seat], room.id));
        if (room.isPrivate) {
            // Only this seat's client learns its credential: the opponent, who knows the room's
            // id and secret too, cannot retake the seat with them.
            const std::string credential = RandomToken();
            // Only the digest stays in the room; the credential itself leaves in the message below
            // and is not kept.
            room.credentialDigests[seat] = hash_.Hex(credential);
            c->peer->Send(EncodeSeatCredential(credential));
        }
    }
    // Waits until the loop is done, so both players have been told of the match before the ratings
    // arrive.
    if (room.rated) SendMatchRatings(room);
    spdlog::info("room {} started: connections {} and {}", room.LogId(), room.seats[0],
                 room.seats[1]);
    StartMoveClock(room);
}

}  // namespace stackmate::server
