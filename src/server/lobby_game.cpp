// The lobby's games and watchers: relays through the referee, votes and rematches, the end
// of a game, the public move clock, spectators, and the figures of /metrics.
#include <spdlog/spdlog.h>

#include "online/turn_payload.h"
#include "server/canonical_turn.h"
#include "server/lobby.h"
#include "server/process_memory.h"

namespace stackmate::server {

using namespace stackmate::online;

namespace {

// How often the lobby looks whether memory should be given back, and how far its connections
// and rooms must have fallen from their peak.
constexpr std::chrono::seconds MEMORY_CHECK_PERIOD{5};
// With a peak of 1000, memory is given back once the load is 744 or less; at 745 it is not yet.
constexpr size_t TRIM_AFTER_RELEASED = 256;

}  // namespace

// ----- watchers -----

void Lobby::Spectate(Client& client, const std::string& secret, std::string_view text) {
    if (Throttled(client)) return;
    client.stage = Stage::PENDING;
    const uint64_t self = client.peer->Id();
    // The text is copied into the callback, because the view may point into a message buffer that
    // is gone when the answer comes.
    directory_->FindWatchable(
        secret, [this, self, text = std::string(text)](std::optional<RoomHome> home) {
            Client* c = Find(self);
            if (c == nullptr || c->stage != Stage::PENDING) return;
            // The client's own message goes along in the OPEN frame, and the other node handles it
            // as the first message of a new connection.
            if (home && !IsHere(home->node))
                return Forward(*c, *home,
                               {NodeFrame::OPEN, NodeName(), self, 0, text, c->peer->Address()});
            // A missing home and a home whose room has closed since both end up as end(), so one
            // refusal covers them.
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
    // Added before the snapshot and the count are sent, so the newcomer is included in the number
    // that everyone receives, the newcomer too.
    room->spectators.push_back(client.peer->Id());
    SendSnapshot(*room, client.peer->Id());
    TellWatcherCount(*room);
    spdlog::info("room {}: connection {} watches", room->LogId(), client.peer->Id());
}

void Lobby::TellWatcherCount(Room& room) {
    const std::string text = EncodeWatchers(static_cast<int>(room.spectators.size()));
    // Seat id 0 stands for an empty seat.
    for (const uint64_t id : room.seats)
        if (id != 0) Send(id, text);
    for (const uint64_t id : room.spectators)
        Send(id, text);
}

void Lobby::SendSnapshot(Room& room, uint64_t spectator) {
    // Live turns are held back from now until SpectatorProgress. A turn played while the snapshot
    // is being loaded stays in room.moves and is sent from there, so it is neither lost nor shown
    // twice.
    if (Client* c = Find(spectator)) c->spectatorLive = false;
    Send(spectator, EncodeSnapshot(room.variant, room.names, room.moves));
}

// The count is how many turns the watcher already has. If the snapshot held 10 and two more were
// played since, a count of 10 sends moves 10 and 11, and then the watcher goes live. A count at or
// past the end sends nothing. The client must have a room.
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
    // A negative seat means the sender is not one of the two players.
    if (!room.started || seat < 0) return Refuse(client, "relay before the game started");
    // The vote arrives as a relay like a turn does, so it is picked out before parsing, which
    // would otherwise judge it as a move.
    if (payload == REMATCH_VOTE) return Vote(client, room, seat);
    // The turn goes on, and is kept, as the referee reads it.
    const auto canonical = CanonicalTurnPayload(payload);
    // Parsed from the canonical text and not from what was sent, so the referee judges exactly the
    // turn that is stored and passed on.
    const auto turn = canonical ? ParseTurnPayload(*canonical) : std::nullopt;
    if (!turn) return Refuse(client, "malformed move");
    // Play both judges the turn and applies it, so it is called once per turn. A refused turn
    // leaves the lists, the offers and the clock below untouched.
    const RefereeVerdict verdict = room.referee->Play(seat, *turn);
    if (!verdict.accepted) {
        spdlog::debug("room {}: seat {} sent {} with seat {} to move", room.LogId(), seat, payload,
                      room.referee->PlayerToMove());
        return Refuse(client, "illegal or untimely move");
    }
    ++metrics_.relays;
    spdlog::trace("room {}: seat {} played {}", room.LogId(), seat, *canonical);
    // Moves and movers grow together, entry for entry: a handed-over room is replayed by reading
    // both at the same index.
    room.moves.push_back(*canonical);
    room.movers.push_back(seat);
    // A turn answers every offer and request still open.
    room.drawOffered = {false, false};
    room.takebackAsked = {false, false};
    // Milliseconds since the game began: a start at 10000 and a turn at 12500 give 2500.
    room.turnTimes.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count() -
                             room.startedAtMs);
    const std::string relayed = EncodeRelayed(*canonical);
    Send(room.seats[1 - seat], relayed);
    SendToWatchers(room, relayed);
    // The turn has already been sent, so players and watchers see the last move before the result.
    // If the game goes on, the clock starts afresh for the other side.
    if (verdict.ended)
        EndGame(room, verdict.winner, verdict.reason);
    else
        StartMoveClock(room);
}

void Lobby::Vote(Client& client, Room& room, int seat) {
    (void)client;
    if (room.votes[seat]) return;  // a repeated vote changes nothing
    room.votes[seat] = true;
    // Voting during a game concedes it: no turn is taken after, and no clock runs. The
    // watchers see the opponent win.
    const bool conceded = !room.referee->IsEnded();
    // This must come before the referee is ended, since Running asks it, and before a rematch
    // clears the moves that are to be archived. A vote by seat 0 makes seat 1 the winner.
    if (conceded && Running(room)) FinishGame(room, 1 - seat, "resign");
    room.referee->EndGame();
    room.moveClock.cancel();
    ++metrics_.relays;
    Send(room.seats[1 - seat], EncodeRelayed(REMATCH_VOTE));
    if (conceded) SendToWatchers(room, EncodeResult(1 - seat, END_RESIGN));
    // Each client restarts as soon as it has seen both votes, and the first mover may play
    // before player 0's message 7 arrives on its own connection: the referee restarts now.
    if (room.votes[0] && room.votes[1]) {
        room.votes = {false, false};
        room.drawOffered = {false, false};
        room.takebackAsked = {false, false};
        room.restartUnconfirmed = true;
        room.moves.clear();
        room.movers.clear();
        room.turnTimes.clear();
        // A result left over from the last game would make Running false for the whole new one.
        room.result.reset();
        // FinishGame compares this number with the last archived one, so without the step the
        // rematch would not be recorded.
        ++room.game;
        room.startedAtMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        room.referee->NewGame(room.isPrivate);
        spdlog::info("room {}: rematch", room.LogId());
        // The moves are empty by now, so the snapshot puts watchers back to the opening position
        // and holds their live turns until they report progress.
        for (uint64_t id : room.spectators)
            SendSnapshot(room, id);
        StartMoveClock(room);
    }
}

void Lobby::Rematch(Client& client) {
    Room& room = *client.room;
    // Accepted from seat 0 alone, and once per restart. The referee has already begun the new game
    // in Vote, so nothing but the flag is left to clear.
    if (room.SeatOf(client.peer->Id()) != 0 || !room.restartUnconfirmed)
        return Refuse(client, "rematch without both votes");
    room.restartUnconfirmed = false;
}

void Lobby::EndGame(Room& room, int winner, const std::string& reason) {
    // Does nothing if this game was already handed over, as when the caller did so itself.
    FinishGame(room, winner, reason);
    room.moveClock.cancel();
    room.referee->EndGame();
    room.result = winner;
    room.resultReason = reason;
    const std::string result = EncodeResult(winner, reason);
    for (uint64_t id : room.seats)
        Send(id, result);
    SendToWatchers(room, result);
    spdlog::info("room {}: game over, winner {}", room.LogId(), winner);
}

void Lobby::StartMoveClock(Room& room) {
    if (room.isPrivate) return;
    // Setting a new expiry cancels the wait before it, whose handler then gets an error and does
    // nothing. The limit therefore counts from the latest accepted turn.
    room.moveClock.expires_after(options_.moveLimit + options_.moveGrace);
    // The room must still be listed in rooms_, or at() throws. The weak pointer keeps a pending
    // clock from holding a closed room alive.
    std::weak_ptr<Room> weak = rooms_.at(room.id);
    room.moveClock.async_wait([this, weak](const boost::system::error_code& error) {
        auto room = weak.lock();
        if (!error && room) OnMoveClock(room);
    });
}

void Lobby::OnMoveClock(const std::shared_ptr<Room>& room) {
    // The handler may already be on its way when the game ends or the room closes, and cancelling
    // the timer no longer stops it then, so the state is checked again here.
    if (room->referee == nullptr || room->referee->IsEnded() || rooms_.count(room->id) == 0) return;
    const int late = room->referee->PlayerToMove();
    spdlog::info("room {}: seat {} ran out of time", room->LogId(), late);
    // Both players are closed: those of a rated game once its result is recorded and they
    // have heard their rating change, the others at once.
    const bool closedWhenRecorded =
        room->rated && FinishGame(*room, 1 - late, END_TIME, /*closeSeatsWhenRecorded=*/true);
    EndGame(*room, 1 - late, END_TIME);
    CloseRoom(*room, !closedWhenRecorded);
}

std::string Lobby::MetricsText(int64_t openSockets) {
    // The client map also holds players of other nodes, who have no connection to this one: 50
    // clients of whom 8 are remote give 42. The figures set here are recounted at each call, while
    // counters such as relays run on.
    metrics_.connections = static_cast<int64_t>(clients_.size() - remoteIds_.size());
    metrics_.openSockets = openSockets;
    metrics_.queuedPlayers = 0;
    metrics_.forwardedPlayers = 0;
    for (const auto& [id, client] : clients_) {
        metrics_.queuedPlayers += client.stage == Stage::QUEUED;
        metrics_.forwardedPlayers += client.stage == Stage::FORWARDED;
    }
    metrics_.remotePlayers = static_cast<int64_t>(remoteIds_.size());
    metrics_.rooms = static_cast<int64_t>(rooms_.size());
    metrics_.spectators = 0;
    metrics_.heldRooms = 0;
    metrics_.referees = 0;
    for (const auto& [id, room] : rooms_) {
        metrics_.spectators += static_cast<int64_t>(room->spectators.size());
        // Counts rooms, so one with both seats held adds 1.
        metrics_.heldRooms += room->held[0] || room->held[1];
        metrics_.referees += room->referee != nullptr;
    }
    metrics_.heldSeats = heldSeats_;
    metrics_.residentBytes = static_cast<int64_t>(ResidentMemoryBytes());
    return metrics_.Prometheus();
}

void Lobby::TrimMemory() {
    const size_t load = clients_.size() + rooms_.size();
    if (peakLoad_ >= load + TRIM_AFTER_RELEASED) {
        ReturnFreeMemory();
        spdlog::debug("memory given back: {} connections and rooms now, {} at the peak", load,
                      peakLoad_);
        // The peak comes down only when memory is given back, so the next time needs a further
        // fall of 256 from whatever peak follows.
        peakLoad_ = load;
    }
    memoryCheck_.expires_after(MEMORY_CHECK_PERIOD);
    memoryCheck_.async_wait([this](const boost::system::error_code& error) {
        if (!error) TrimMemory();
    });
}

}  // namespace stackmate::server
