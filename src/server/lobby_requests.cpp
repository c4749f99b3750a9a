// The lobby's refereeing of what a player asks during a game besides its turns: resigning,
// offering a draw, asking to take its newest turn back, and the opponent's answers. An offer
// or a request stands until it is answered or a turn is played.
#include <spdlog/spdlog.h>

#include "online/turn_payload.h"
#include "server/lobby.h"

namespace stackmate::server {

using namespace stackmate::online;

namespace {

void ClearRequests(Room& room) {
    room.drawOffered = {false, false};
    room.takebackAsked = {false, false};
}

}  // namespace

void Lobby::GameRequest(Client& client, const ClientMessage& m) {
    Room& room = *client.room;
    const int seat = room.SeatOf(client.peer->Id());
    if (seat < 0) return Refuse(client, "a game request from no seat");
    // A request that crossed the game's end (a mate, a lost clock) changes nothing.
    if (!Running(room)) return;
    switch (m.id) {
        case SM_RESIGN:
            spdlog::info("room {}: seat {} resigned", room.LogId(), seat);
            ClearRequests(room);
            return EndGame(room, 1 - seat, END_RESIGN);
        case SM_OFFER_DRAW:
            // Offered by both, the draw is agreed.
            if (room.drawOffered[1 - seat]) return AgreeDraw(room);
            if (room.drawOffered[seat]) return;
            room.drawOffered[seat] = true;
            return Send(room.seats[1 - seat], EncodeDrawOffered());
        case SM_ANSWER_DRAW:
            if (!room.drawOffered[1 - seat]) return;  // taken back by a turn meanwhile
            room.drawOffered[1 - seat] = false;
            if (m.answer == 1) return AgreeDraw(room);
            return Send(room.seats[1 - seat], EncodeDrawAnswer(false));
        case SM_ASK_TAKEBACK:
            // Only the newest turn, and only by the seat that played it.
            if (room.movers.empty() || room.movers.back() != seat || room.takebackAsked[seat])
                return;
            room.takebackAsked[seat] = true;
            return Send(room.seats[1 - seat], EncodeTakebackAsked());
        case SM_ANSWER_TAKEBACK:
            if (!room.takebackAsked[1 - seat]) return;
            room.takebackAsked[1 - seat] = false;
            if (m.answer == 1) return TakeBackNewestTurn(room);
            return Send(room.seats[1 - seat], EncodeTakebackAnswer(false));
        default:
            return Refuse(client, "message out of place");
    }
}

void Lobby::AgreeDraw(Room& room) {
    spdlog::info("room {}: draw agreed", room.LogId());
    ClearRequests(room);
    EndGame(room, -1, END_AGREEMENT);
}

void Lobby::TakeBackNewestTurn(Room& room) {
    room.moves.pop_back();
    room.movers.pop_back();
    if (!room.turnTimes.empty()) room.turnTimes.pop_back();
    // The referee plays the game again without it, from the same starting formations.
    room.referee->NewGame(true);
    for (size_t i = 0; i < room.moves.size(); ++i) {
        const auto turn = ParseTurnPayload(room.moves[i]);
        if (!turn || !room.referee->Play(room.movers[i], *turn).accepted)
            spdlog::error("room {}: turn {} not played again after a takeback", room.LogId(), i);
    }
    spdlog::info("room {}: the newest turn taken back", room.LogId());
    const std::string agreed = EncodeTakebackAnswer(true);
    for (uint64_t id : room.seats)
        Send(id, agreed);
    for (uint64_t id : room.spectators)
        SendSnapshot(room, id);
    StartMoveClock(room);
}

}  // namespace stackmate::server
