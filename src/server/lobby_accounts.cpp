// The lobby's accounts and rated games: sign-in and sign-out, the rated queue with its widening
// window, the ratings shown at a rated match's start, and every finished game handed to the
// archive (and rated there when the match was).
#include <spdlog/spdlog.h>

#include <cmath>

#include "online/turn_payload.h"
#include "server/account_names.h"
#include "server/lobby.h"

namespace stackmate::server {

using namespace stackmate::online;

namespace {

// One pass a second matches the window's growth: a waiting player's next search accepts a
// difference about 50 points wider than the one before.
constexpr std::chrono::seconds RATED_SEARCH_PERIOD{1};
// The rating difference a rated match may have: narrow at first, wider each second of waiting,
// and anyone at all after OPEN_AFTER.
constexpr double FIRST_WINDOW = 100;
constexpr double WINDOW_PER_SECOND = 50;
constexpr std::chrono::seconds OPEN_AFTER{20};
constexpr double ANY_RATING = 1e6;

// The largest rating difference accepted after this much waiting. A player who has waited 3
// seconds gets 100 + 50 * 3 = 250. Fractions of a second count too, so 0.5 seconds gives 125. Just
// under 20 seconds the window is almost 1100, and from 20 seconds on it jumps to ANY_RATING.
double RatedWindow(std::chrono::steady_clock::duration waited) {
    if (waited >= OPEN_AFTER) return ANY_RATING;
    return FIRST_WINDOW + WINDOW_PER_SECOND * std::chrono::duration<double>(waited).count();
}

// Wall-clock milliseconds, for times that are stored or sent to another node. Waiting times use
// the steady clock instead, since the wall clock can be set back or forward while a player waits.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The rating is first brought to the present moment, and both the rounded figures and the
// provisional mark are taken from that value, not from the stored one. Rounding goes to the
// nearest integer: 1499.6 is shown as 1500.
ShownRating Shown(const PlayerRating& rating) {
    const PlayerRating now = CurrentRating(rating, NowMs());
    return {static_cast<int>(std::lround(now.rating)), static_cast<int>(std::lround(now.deviation)),
            IsProvisional(now)};
}

std::array<ShownRating, VARIANTS> ShownRatings(const store::FormatRatings& ratings) {
    std::array<ShownRating, VARIANTS> shown;
    for (size_t v = 0; v < shown.size(); ++v)
        shown[v] = Shown(ratings[v]);
    return shown;
}

}  // namespace

// Until this is called both pointers are null: account requests are refused as unavailable and
// finished games are not recorded. The lobby keeps plain pointers, so both objects must outlive
// its use of them. The call also starts the search timer, which then rearms itself.
void Lobby::UseStore(Accounts& accounts, GameRecorder& recorder) {
    accounts_ = &accounts;
    recorder_ = &recorder;
    WidenRatedSearches();
}

// ----- signing in and out -----

void Lobby::AccountRequest(Client& client, const ClientMessage& m) {
    if (accounts_ == nullptr) {
        client.peer->Send(EncodeAccountRefused(static_cast<int>(AccountRefusal::UNAVAILABLE)));
        return;
    }
    // PENDING marks the client as waiting for an answer. The callback acts only if it still finds
    // this stage, so a reply that comes after the client has moved on changes nothing.
    client.stage = Stage::PENDING;
    const uint64_t self = client.peer->Id();
    // The callback keeps the connection's id, not the Client reference: the client may be gone by
    // the time the answer comes, and Find then gives null.
    auto answer = [this, self](std::variant<SignedIn, AccountRefusal> result) {
        Client* c = Find(self);
        if (c == nullptr || c->stage != Stage::PENDING) return;
        // Set before the result is looked at, so a refused client is also ready again and can make
        // another attempt.
        c->stage = Stage::READY;
        if (const auto* refusal = std::get_if<AccountRefusal>(&result)) {
            c->peer->Send(EncodeAccountRefused(static_cast<int>(*refusal)));
            return;
        }
        c->account = std::get<SignedIn>(std::move(result));
        c->name = c->account->name;
        spdlog::info("connection {} signed in as account {}", self, c->account->account);
        // The token comes first, then the ratings, so the client knows it is signed in before it
        // is shown figures that belong to the account.
        c->peer->Send(EncodeSignedIn(c->account->token, c->account->name));
        c->peer->Send(EncodeRatings(ShownRatings(c->account->ratings)));
    };
    const std::string& address = client.peer->Address();
    // Whatever is neither a registration nor a sign-in is taken as a resume by token, so the
    // caller must pass just these three kinds of message.
    if (m.id == SM_REGISTER)
        accounts_->Register(m.name, m.password, address, std::move(answer));
    else if (m.id == SM_SIGN_IN)
        accounts_->SignIn(m.name, m.password, address, std::move(answer));
    else
        accounts_->Resume(m.token, address, std::move(answer));
}

void Lobby::SignOut(Client& client) {
    // A guest has nothing to revoke and is told at once, without a stage change or a call to the
    // accounts.
    if (!client.account) return client.peer->Send(EncodeSignedOut());
    spdlog::info("connection {} signs out of account {}", client.peer->Id(),
                 client.account->account);
    // Copied because the reset on the next line destroys the account that owns the string.
    const std::string token = client.account->token;
    client.account.reset();
    // The name is the account's: without it, the player is a guest of that name.
    client.name = GuestName(client.name);
    // Told once the token opens nothing any more.
    client.stage = Stage::PENDING;
    const uint64_t self = client.peer->Id();
    accounts_->SignOut(token, [this, self](bool) {
        Client* c = Find(self);
        if (c == nullptr || c->stage != Stage::PENDING) return;
        c->stage = Stage::READY;
        c->peer->Send(EncodeSignedOut());
    });
}

// ----- the rated queue -----

Seeker Lobby::SeekerOf(const Client& client) const {
    // The defaults describe a guest: account 0 and the initial rating. Node and connection go
    // together because connection numbers are only meaningful within one node.
    Seeker self{NodeName(), client.peer->Id(), client.name, 0, INITIAL_RATING};
    if (client.account) {
        self.account = client.account->account;
        // The rating is that of client.variant, so the variant must be set before this is called,
        // as JoinRated does.
        self.rating = client.account->ratings[static_cast<size_t>(client.variant)].rating;
    }
    return self;
}

void Lobby::JoinRated(Client& client, int variant) {
    if (!client.account) {
        client.peer->Send(EncodeAccountRefused(static_cast<int>(AccountRefusal::NOT_SIGNED_IN)));
        return;
    }
    // A game that could not be rated is not started: the archive must be there.
    if (accounts_ == nullptr || !accounts_->Available()) {
        client.peer->Send(EncodeAccountRefused(static_cast<int>(AccountRefusal::UNAVAILABLE)));
        return;
    }
    client.stage = Stage::PENDING;
    client.variant = variant;
    // Kept for two uses: a RETRY from another node replays it as if the client had sent it again,
    // and a PAIR frame compares it to recognise a player whose queueing is not yet confirmed here.
    client.joinText = EncodeJoinRated(variant);
    const uint64_t self = client.peer->Id();
    // The ratings as the database has them now (a game on another node may have moved them).
    accounts_->Ratings(
        client.account->account, [this, self](std::optional<store::FormatRatings> ratings) {
            Client* c = Find(self);
            if (c == nullptr || c->stage != Stage::PENDING || !c->account) return;
            if (!ratings) {
                c->stage = Stage::READY;
                c->peer->Send(EncodeAccountRefused(static_cast<int>(AccountRefusal::UNAVAILABLE)));
                return;
            }
            c->account->ratings = *ratings;
            c->rated = true;
            // The start of the wait, from which SeekRated measures the window. Later searches
            // leave it alone, so a player whose partner fell through keeps the width already
            // reached.
            c->queuedAt = std::chrono::steady_clock::now();
            SeekRated(*c);
        });
}

void Lobby::SeekRated(Client& client) {
    // Stays set until the directory answers, so the timer does not start a second search for the
    // same player meanwhile.
    client.searching = true;
    // A copy taken now. The callback may need it to withdraw the queue entry after the client
    // itself is gone.
    const Seeker self = SeekerOf(client);
    const int variant = client.variant;
    const double window = RatedWindow(std::chrono::steady_clock::now() - client.queuedAt);
    directory_->QueueRated(
        variant, self, window, [this, self, variant](std::optional<Seeker> partner) {
            Client* c = Find(self.connection);
            // Both stages count: PENDING during the first search after joining, QUEUED during the
            // later ones. The rated flag is cleared once the player is paired, which rules out a
            // second match from a late answer.
            const bool waiting = c != nullptr && c->rated &&
                                 (c->stage == Stage::PENDING || c->stage == Stage::QUEUED);
            // Cleared before the outcome is handled, because PairedRated may search again and set
            // it anew; clearing it afterwards would undo that.
            if (c != nullptr) c->searching = false;
            // No partner means this player now stands in the directory's queue. If the player left
            // meanwhile, the entry is withdrawn, or others would be paired with someone who is
            // gone.
            if (!partner) {
                if (waiting)
                    c->stage = Stage::QUEUED;
                else
                    directory_->UnqueueRated(variant, self);
            } else if (!waiting) {
                // The search took the partner out of the queue, but this player no longer wants
                // the match, so the partner has to be put back to searching.
                RequeueRated(*partner, variant);
            } else {
                PairedRated(*c, *partner, variant);
            }
        });
}

void Lobby::WidenRatedSearches() {
    // Players of other nodes are passed over, since their own node searches for them. Those with a
    // search still open wait for a later pass.
    for (auto& [id, client] : clients_)
        if (client.stage == Stage::QUEUED && client.rated && !client.searching &&
            client.remoteKey.empty())
            SeekRated(client);
    ratedSearch_.expires_after(RATED_SEARCH_PERIOD);
    // Cancelling the timer reports an error here, which ends the chain of passes.
    ratedSearch_.async_wait([this](const boost::system::error_code& error) {
        if (!error) WidenRatedSearches();
    });
}

void Lobby::PairedRated(Client& client, const Seeker& partner, int variant) {
    client.rated = false;
    if (!IsHere(partner.node)) {
        // The partner was queued first: its node referees, and learns this player's account.
        const PlayerRating& r = client.account->ratings[static_cast<size_t>(variant)];
        // The body is read by FromPlayerNode under PAIR. For variant 2, name Guest7 and account 17
        // it is "2", "Guest7" and "17 1500.000000 80.000000 1700000000000" on three lines. The
        // room id is made here and travels with the frame, so both nodes use the same one.
        Forward(client, {partner.node, NewRoomId()},
                {NodeFrame::PAIR, NodeName(), client.peer->Id(), partner.connection,
                 std::to_string(variant) + "\n" + client.name + "\n" +
                     std::to_string(client.account->account) + " " + std::to_string(r.rating) +
                     " " + std::to_string(r.deviation) + " " + std::to_string(r.ratedAt),
                 client.peer->Address()});
        return;
    }
    // The partner came from the directory, which can lag behind this node, so its stage, mode and
    // variant are checked again before a room is opened.
    Client* other = Find(partner.connection);
    if (other == nullptr || other->stage != Stage::QUEUED || !other->rated ||
        other->variant != variant) {
        client.rated = true;  // it left as it was taken: look again
        return SeekRated(client);
    }
    other->rated = false;
    auto room = OpenRoom(false, variant, "", NewRoomId());
    room->rated = true;
    StartRoom(*room, partner.connection, client.peer->Id());
}

void Lobby::RequeueRated(const Seeker& partner, int variant) {
    if (!IsHere(partner.node)) {
        // The connection is 0 because the frame speaks for no player of this node; the receiver
        // looks just at the partner.
        bus_->Up({partner.node, NewRoomId()},
                 {NodeFrame::REQUEUE, NodeName(), 0, partner.connection, {}, {}});
        return;
    }
    Client* other = Find(partner.connection);
    if (other != nullptr && other->stage == Stage::QUEUED && other->rated &&
        other->variant == variant)
        SeekRated(*other);
}

void Lobby::SendMatchRatings(Room& room) {
    std::array<ShownRating, 2> shown = {Shown(room.ratings[0]), Shown(room.ratings[1])};
    for (uint64_t id : room.seats)
        Send(id, EncodeMatchRatings(shown));
}

// ----- the archive -----

bool Lobby::Running(const Room& room) {
    // The null test must come before IsEnded. A room with a result already set is not running,
    // whatever its referee says.
    return room.started && room.referee != nullptr && !room.referee->IsEnded() && !room.result;
}

void Lobby::FinishGame(Room& room, int winner, const std::string& reason) {
    // A game can reach this twice, from a resignation or timeout and again from EndGame. The game
    // number lets it through once, and a rematch raises the number so that the next game is
    // recorded.
    if (recorder_ == nullptr || stopping_ || room.archivedGame == room.game) return;
    room.archivedGame = room.game;
    if (room.moves.empty()) {
        // Ended before the first turn: aborted, neither archived nor rated.
        spdlog::info("room {}: game {} aborted before its first turn", room.LogId(), room.game);
        return;
    }
    store::FinishedGame game;
    // The start time sets apart games that share a room id and a number, so the key has the form
    // "ROOM/2/1700000000000".
    game.key = room.id + "/" + std::to_string(room.game) + "/" + std::to_string(room.startedAtMs);
    game.format = room.variant;
    game.rated = room.rated;
    game.privateRoom = room.isPrivate;
    game.winner = winner;
    game.reason = reason;
    game.startedAt = room.startedAtMs;
    game.endedAt = NowMs();
    // The peers are held by shared pointer until the record is done, so a player whose client
    // entry has gone meanwhile can still be addressed. A seat with no client keeps a null peer and
    // is skipped below.
    std::array<std::shared_ptr<Peer>, 2> peers;
    for (int seat = 0; seat < 2; ++seat) {
        game.sides[seat].account = room.accounts[seat];
        game.sides[seat].name = room.names[seat];
        if (Client* c = Find(room.seats[seat])) peers[seat] = c->peer;
    }
    for (size_t i = 0; i < room.moves.size(); ++i)
        game.turns.push_back({i < room.turnTimes.size() ? room.turnTimes[i] : 0, room.moves[i]});
    // A weak pointer, so that a record still in progress does not keep a closed room alive.
    std::weak_ptr<Room> weak = rooms_.count(room.id) ? rooms_.at(room.id) : nullptr;
    recorder_->Record(std::move(game), [this, peers, weak](const store::FinishedGame& game,
                                                           const store::RecordOutcome& outcome) {
        // Without a new rating for both sides there is no change to announce, and the cached
        // ratings stay as they are.
        if (!outcome.after[0] || !outcome.after[1]) return;
        std::array<int, 2> before{}, after{};
        for (int seat = 0; seat < 2; ++seat) {
            before[seat] = static_cast<int>(std::lround(outcome.before[seat]->rating));
            after[seat] = static_cast<int>(std::lround(outcome.after[seat]->rating));
        }
        spdlog::info("game {} rated: {} -> {}, {} -> {}", outcome.id, before[0], after[0],
                     before[1], after[1]);
        // A rematch in the same room starts from the new ratings.
        if (auto room = weak.lock())
            for (int seat = 0; seat < 2; ++seat)
                room->ratings[seat] = *outcome.after[seat];
        for (int seat = 0; seat < 2; ++seat) {
            if (!peers[seat]) continue;
            peers[seat]->Send(EncodeRatingChange(before, after));
            // The signed-in copy is updated as well, so the next search and the next PAIR frame
            // use the new rating. The variant is read from the recorded game, as the client may
            // have chosen another since.
            if (Client* c = Find(peers[seat]->Id()); c != nullptr && c->account)
                c->account->ratings[static_cast<size_t>(game.format)] = *outcome.after[seat];
        }
    });
}

// Plays the turns from the start on a referee of its own, so no live room is touched. The result
// is empty if a turn cannot be parsed or is refused.
std::optional<std::string> Lobby::ReplayText(int variant, const std::array<std::string, 2>& names,
                                             const std::vector<std::string>& turns) {
    auto referee = CreateLiveReferee(rules_, variant);
    referee->NewGame(false);
    for (const std::string& payload : turns) {
        const auto turn = ParseTurnPayload(payload);
        // The mover is taken from the referee itself, so the list needs no seats beside the turns.
        if (!turn || !referee->Play(referee->PlayerToMove(), *turn).accepted) return std::nullopt;
    }
    return referee->ReplayText(names);
}

}  // namespace stackmate::server
