// The lobby as one node of several: players of other nodes in this node's rooms, and this
// node's players in other nodes' rooms.
#include <spdlog/spdlog.h>

#include <boost/asio/post.hpp>

#include <charconv>

#include "online/turn_payload.h"
#include "server/lobby.h"
#include "server/remote_peer.h"

namespace stackmate::server {

using namespace stackmate::online;

namespace {

// How often the nodes this one shares players with are checked for a silent end.
constexpr std::chrono::seconds NODE_CHECK_PERIOD{2};

// Connection numbers can repeat between nodes, so the node name is part of the key, as in "n2 17".
// CheckNodes cuts the name off at the first space, so a node name must not contain one.
std::string RemoteKey(const NodeFrame& frame) {
    return frame.node + " " + std::to_string(frame.connection);
}

// A rated player of another node: "ACCOUNT RATING DEVIATION RATED_AT".
std::optional<std::pair<int64_t, PlayerRating>> RemoteAccount(std::string_view line) {
    const auto fields = SplitFields(line);
    if (fields.size() != 4) return std::nullopt;
    std::pair<int64_t, PlayerRating> out;
    const auto number = [](std::string_view f, auto& value) {
        // The whole field must be used up: in "12x" the parse stops at the x, and the field is
        // refused.
        return std::from_chars(f.data(), f.data() + f.size(), value).ptr == f.data() + f.size();
    };
    // Account ids must be positive, because 0 stands for a player without an account.
    if (!number(fields[0], out.first) || !number(fields[1], out.second.rating) ||
        !number(fields[2], out.second.deviation) || !number(fields[3], out.second.ratedAt) ||
        out.first <= 0)
        return std::nullopt;
    return out;
}

}  // namespace

// Stores plain pointers, so both objects must outlive their use here. Joining the queue, watching
// and forwarding all go through them, so this has to come before clients do any of that.
void Lobby::JoinNodes(PlayerDirectory& directory, NodeBus& bus) {
    directory_ = &directory;
    bus_ = &bus;
    bus.Listen([this](bool up, const std::string& roomId, const NodeFrame& frame) {
        OnNodeFrame(up, roomId, frame);
    });
    CheckNodes();
}

void Lobby::Forward(Client& client, const RoomHome& home, NodeFrame first) {
    // Stage and home are set before the frame goes out, because FromRefereeNode drops replies for
    // a client that is not forwarded to the sending node.
    client.stage = Stage::FORWARDED;
    client.home = home;
    client.room.reset();
    client.endedByReferee = false;
    spdlog::info("connection {}: room {} is refereed by node {}", client.peer->Id(),
                 home.roomId.substr(0, 8), home.node);
    bus_->Up(home, first);
}

void Lobby::OnNodeFrame(bool up, const std::string& roomId, const NodeFrame& frame) {
    if (frame.node == NodeName()) return;  // never sent to itself
    // Up frames come from a node whose player sits in a room here; down frames come from the node
    // that referees one of this node's players.
    if (up)
        FromPlayerNode(roomId, frame);
    else
        FromRefereeNode(frame);
}

uint64_t Lobby::RemoteId(const NodeFrame& frame) const {
    auto it = remoteIds_.find(RemoteKey(frame));
    // 0 means the player is not known here, so no remote player may be given that id.
    return it == remoteIds_.end() ? 0 : it->second;
}

// Gives another node's player an ordinary entry in clients_, with a peer that sends over the bus.
// The game code can then treat it like a local connection, and its id is one of this node's own.
uint64_t Lobby::AddRemote(const std::string& roomId, const NodeFrame& frame, Stage stage,
                          std::string name) {
    // A connection comes anew only after it left: whatever it was here is over.
    if (const uint64_t old = RemoteId(frame)) OnClosed(old);
    const uint64_t id = nextRemoteId_++;
    auto closed = [this](uint64_t id) {
        // Posted instead of called directly: the peer may be closed while a caller still holds a
        // reference to the client or walks the map, and OnClosed has to wait until that is done.
        boost::asio::post(executor_, [this, id] { OnClosed(id); });
    };
    Client& client = clients_[id];
    client.peer = std::make_shared<RemotePeer>(id, *bus_, frame.node, roomId, frame.connection,
                                               frame.address, closed);
    client.stage = stage;
    client.name = std::move(name);
    // A key that is not empty marks the client as remote, which keeps it out of this node's rated
    // searches. It must match the entry in remoteIds_, by which later frames find the player.
    client.remoteKey = RemoteKey(frame);
    remoteIds_[client.remoteKey] = id;
    spdlog::info("connection {} opened: connection {} of node {}", id, frame.connection,
                 frame.node);
    return id;
}

void Lobby::FromPlayerNode(const std::string& roomId, const NodeFrame& frame) {
    const auto retry = [&] {
        // Sends the player back to its own node, which replays the stored join text. Nothing has
        // been added here at that point, so there is nothing to undo.
        bus_->Down(frame.node, roomId, {NodeFrame::RETRY, NodeName(), frame.connection, 0, {}, {}});
    };
    switch (frame.kind) {
        case NodeFrame::PAIR: {
            // "VARIANT\nNAME", and for a rated match "\nACCOUNT RATING DEVIATION RATED_AT".
            const auto lines = SplitFields(frame.body, '\n');
            const auto variant = ParseInt(lines[0]);
            const auto account = lines.size() == 3 ? RemoteAccount(lines[2]) : std::nullopt;
            const bool rated = lines.size() == 3;
            // The partner may not have heard yet that it was queued: the queue's answer and
            // this frame come on two connections.
            Client* partner = Find(frame.partner);
            const std::string joinText =
                variant ? (rated ? EncodeJoinRated(*variant) : EncodeJoinPublic(*variant))
                        : std::string();
            // The partner must want the same variant in the same mode. QUEUED is enough by itself,
            // while a PENDING partner must also have sent the matching join, since it could be
            // waiting for something else.
            const bool waiting =
                partner != nullptr && variant && partner->variant == *variant &&
                partner->rated == rated &&
                (partner->stage == Stage::QUEUED ||
                 (partner->stage == Stage::PENDING && partner->joinText == joinText));
            // Two lines make an unrated pair and three a rated one. All of it is checked before
            // AddRemote, so a refused pair leaves no client behind.
            if (lines.size() < 2 || lines.size() > 3 || (rated && !account) || !waiting)
                return retry();
            const uint64_t id = AddRemote(roomId, frame, Stage::READY, std::string(lines[1]));
            if (account) {
                SignedIn& remote = clients_.at(id).account.emplace();
                remote.account = account->first;
                remote.name = std::string(lines[1]);
                // The frame carries one rating, so just this variant's entry is filled in; the
                // others keep their defaults.
                remote.ratings[static_cast<size_t>(*variant)] = account->second;
            }
            partner->rated = false;
            // The room takes the id from the frame, the same one the other player's node stored as
            // its home.
            auto room = OpenRoom(false, *variant, "", roomId);
            room->rated = rated;
            return StartRoom(*room, frame.partner, id);
        }
        case NodeFrame::JOIN: {
            if (auto claim = claimsInFlight_.find(roomId); claim != claimsInFlight_.end()) {
                claim->second = frame;  // taken when the claim's answer comes
                return;
            }
            auto it = rooms_.find(roomId);
            // The room must be private, not yet started and still have its first player in seat 0;
            // otherwise there is no opponent to join.
            if (it == rooms_.end() || !it->second->isPrivate || it->second->started ||
                it->second->seats[0] == 0)
                return retry();
            const uint64_t id = AddRemote(roomId, frame, Stage::READY, frame.body);
            return StartRoom(*it->second, it->second->seats[0], id);
        }
        case NodeFrame::OPEN:
            // Enters as a new connection, and its first message takes the same path as one from a
            // local socket.
            return OnMessage(AddRemote(roomId, frame, Stage::NEW, {}), frame.body);
        case NodeFrame::MESSAGE:
            if (const uint64_t id = RemoteId(frame)) return OnMessage(id, frame.body);
            // This node forgot it (it restarted): the other node lets the player go.
            bus_->Down(frame.node, roomId,
                       {NodeFrame::CLOSE, NodeName(), frame.connection, 0, {}, {}});
            return;
        case NodeFrame::GONE:
            if (const uint64_t id = RemoteId(frame)) OnClosed(id);
            return;
        case NodeFrame::REQUEUE:
            // The player may have left the queue or found a game since the frame was sent, and
            // then there is nothing to put back.
            if (Client* c = Find(frame.partner); c != nullptr && c->stage == Stage::QUEUED) {
                if (c->rated) return SeekRated(*c);
                JoinPublic(*c, c->variant);
            }
            return;
        default:
            spdlog::warn("node {} sent a down frame up", frame.node);
    }
}

void Lobby::FromRefereeNode(const NodeFrame& frame) {
    Client* c = Find(frame.connection);
    // Late frames are dropped here, such as those from a node the player was forwarded to before
    // but not now.
    if (c == nullptr || c->stage != Stage::FORWARDED || c->home.node != frame.node) return;
    switch (frame.kind) {
        case NodeFrame::SEND:
            return c->peer->Send(frame.body);
        case NodeFrame::CLOSE:
            // Marked before closing, so the closing can tell that the referee's node ended this
            // and not the player.
            c->endedByReferee = true;
            return CloseClient(*c);
        case NodeFrame::RETRY: {
            // READY and without a home before the replay, so the join is handled as a fresh
            // request.
            c->stage = Stage::READY;
            c->home = {};
            // A copy, because handling the join writes joinText again while the text is still
            // being read.
            const std::string again = c->joinText;
            return OnMessage(frame.connection, again);
        }
        default:
            spdlog::warn("node {} sent an up frame down", frame.node);
    }
}

void Lobby::CheckNodes() {
    // Used as a set: a node is asked about once per check, however many players are shared with
    // it.
    std::map<std::string, bool> nodes;
    for (const auto& [id, client] : clients_) {
        if (client.stage == Stage::FORWARDED) nodes[client.home.node] = true;
        if (!client.remoteKey.empty())
            nodes[client.remoteKey.substr(0, client.remoteKey.find(' '))] = true;
    }
    for (const auto& [node, used] : nodes)
        bus_->IsAlive(node, [this, node = node](bool alive) {
            if (alive) return;
            spdlog::warn("node {} stopped without a word: its players here are let go", node);
            // The ids are gathered first and closed afterwards, because closing can remove entries
            // from the map being walked.
            std::vector<uint64_t> forwarded, remote;
            for (const auto& [id, client] : clients_) {
                if (client.stage == Stage::FORWARDED && client.home.node == node)
                    forwarded.push_back(id);
                // The added space makes the match exact: "n1 " fits "n1 5" but not "n10 5".
                if (client.remoteKey.rfind(node + " ", 0) == 0) remote.push_back(id);
            }
            for (uint64_t id : forwarded)
                if (Client* c = Find(id)) {
                    c->endedByReferee = true;
                    CloseClient(*c);
                }
            for (uint64_t id : remote)
                OnClosed(id);
        });
    nodeCheck_.expires_after(NODE_CHECK_PERIOD);
    nodeCheck_.async_wait([this](const boost::system::error_code& error) {
        if (!error) CheckNodes();
    });
}

void Lobby::HandOverRooms() {
    for (const auto& [id, room] : rooms_) {
        // Just started private rooms go over; public games and rooms still waiting for a second
        // player are left out.
        if (!room->isPrivate || !room->started) continue;
        // No board is sent: the moves with their movers are enough for Adopt to rebuild the
        // position by replaying them.
        HandedRoom handed{
            room->id,     room->variant,           room->secret,        room->names, room->moves,
            room->movers, room->credentialDigests, room->credentialKept};
        if (directory_->HandOver(handed))
            spdlog::info("room {} handed over for its players to resume elsewhere", room->LogId());
    }
}

// Rebuilds a handed-over room under its old id and secret. It returns true once all turns have
// replayed and both seats are held, and false if a turn was refused and the room closed.
bool Lobby::Adopt(const HandedRoom& handed) {
    auto room = OpenRoom(true, handed.variant, handed.secret, handed.id);
    room->names = handed.names;
    room->started = true;
    // Its game goes on here from now: the archive takes it as begun at the hand-over.
    room->startedAtMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The replay below needs the referee, so it must exist before the first turn.
    EnsureReferee(*room);
    for (size_t i = 0; i < handed.moves.size(); ++i) {
        const auto turn = ParseTurnPayload(handed.moves[i]);
        // The stored mover is passed along with the turn, so a seat that does not match the
        // position is refused as well.
        if (!turn || !room->referee->Play(handed.movers[i], *turn).accepted) {
            spdlog::error("room {}: a handed-over turn does not replay; the room is closed",
                          room->LogId());
            CloseRoom(*room, false);
            return false;
        }
    }
    // Copied after the replay has succeeded, so the room's move list and the referee's position
    // agree.
    room->moves = handed.moves;
    room->movers = handed.movers;
    room->credentialDigests = handed.credentialDigests;
    room->credentialKept = handed.credentialKept;
    // Neither player is connected here yet, so both seats are held for them to come back to.
    for (int seat = 0; seat < 2; ++seat)
        HoldSeat(room, seat);
    spdlog::info("room {} taken over with {} turns", room->LogId(), room->moves.size());
    return true;
}

}  // namespace stackmate::server
