/*
 * Answers the archive's HTTP requests. Respond charges the caller's address against its limit,
 * parses the target and gives the store pool a job, in which one of the page functions looks the
 * data up and writes JSON. The result comes back on the lobby's executor, because a replay file
 * still needs the lobby to play the stored turns. A Found therefore carries either a finished
 * answer or the game to replay. The job owns its request and token, as it may run after Respond
 * has returned.
 */
#include "server/archive_api.h"

#include <spdlog/spdlog.h>

#include "server/account_names.h"
#include "server/account_secrets.h"
#include "server/archive_request.h"
#include "server/json_writer.h"
#include "server/lobby.h"

namespace stackmate::server {

namespace {

using Answer = ArchiveApi::Answer;

// Wall-clock milliseconds since the Unix epoch: sessions and stored ratings are measured against
// it, and a steady clock's readings would mean nothing after a restart.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Answer Error(int status, std::string_view reason) {
    return {status, "application/json", JsonError(reason)};
}

// Adds its keys to an object the caller has already opened. The stored rating goes through
// CurrentRating with the present time first, so the number, the deviation and the provisional flag
// all come from the same adjusted rating.
void WriteRating(JsonWriter& json, const PlayerRating& stored) {
    const PlayerRating r = CurrentRating(stored, NowMs());
    json.Key("rating").Number(r.rating);
    json.Key("deviation").Number(r.deviation);
    json.Key("provisional").Bool(IsProvisional(r));
}

void WriteSide(JsonWriter& json, const store::GameSide& side) {
    json.BeginObject();
    json.Key("name").String(side.name);
    // Account 0 stands for a side that played without an account.
    json.Key("registered").Bool(side.account != 0);
    for (const auto& [key, rating] : {std::pair{"before", &side.before}, {"after", &side.after}}) {
        json.Key(key);
        // A missing rating is written as an explicit null, so both keys are present for every
        // side.
        if (!*rating) {
            json.Null();
            continue;
        }
        json.BeginObject();
        json.Key("rating").Number((*rating)->rating);
        json.Key("deviation").Number((*rating)->deviation);
        json.EndObject();
    }
    json.EndObject();
}

void WriteGame(JsonWriter& json, const store::FinishedGame& game, bool withTurns) {
    json.BeginObject();
    json.Key("id").Number(game.id);
    json.Key("format").Number(int64_t{game.format});
    json.Key("rated").Bool(game.rated);
    json.Key("private").Bool(game.privateRoom);
    // The winner is an index into sides, 0 for white and 1 for black; every other value is written
    // as a draw.
    json.Key("result").String(game.winner == 0 ? "white" : game.winner == 1 ? "black" : "draw");
    json.Key("reason").String(game.reason);
    json.Key("startedAt").Number(game.startedAt);
    json.Key("endedAt").Number(game.endedAt);
    json.Key("white");
    WriteSide(json, game.sides[0]);
    json.Key("black");
    WriteSide(json, game.sides[1]);
    // Only a single game's page asks for the turns; the list of a player's games leaves the key
    // out.
    if (withTurns) {
        json.Key("turns").BeginArray();
        for (const store::ArchivedTurn& turn : game.turns)
            json.BeginObject()
                .Key("ms")
                .Number(turn.atMs)
                .Key("turn")
                .String(turn.payload)
                .EndObject();
        json.EndArray();
    }
    json.EndObject();
}

// The account of the request's session, or 0.
int64_t Viewer(store::Store& s, const std::string& token) {
    // Text that does not have a token's form costs no lookup. The 0 for "nobody" is also the
    // account of an unregistered side, so a caller that compares accounts has to rule it out
    // first.
    if (!IsSessionToken(token)) return 0;
    const auto session = s.FindSession(TokenDigest(token), NowMs());
    return session ? session->account.id : 0;
}

// What a store job gives: the answer, or the game whose replay is asked for.
struct Found {
    Answer answer;
    std::optional<store::FinishedGame> replay;
};

Found PlayerPage(store::Store& s, const api::Player& request) {
    // The name is cleaned and then made into its key, exactly as in GamesPage, so both pages find
    // the same account for the same spelling.
    const auto account = s.FindAccount(AccountNameKey(online::CleanPlayerName(request.name)));
    if (!account) return {Error(404, "no such player"), {}};
    const store::FormatRatings ratings = s.Ratings(account->id);
    JsonWriter json;
    json.BeginObject().Key("name").String(account->name).Key("formats").BeginArray();
    // A format's number is its index in the ratings, and each one gets an entry, whether or not
    // games were played in it.
    for (size_t format = 0; format < ratings.size(); ++format) {
        const PlayerRating& r = ratings[format];
        json.BeginObject().Key("format").Number(static_cast<int64_t>(format));
        WriteRating(json, r);
        json.Key("games").Number(r.games).Key("wins").Number(r.wins);
        json.Key("draws").Number(r.draws).Key("losses").Number(r.losses);
        json.EndObject();
    }
    json.EndArray().EndObject();
    return {{200, "application/json", json.Take()}, {}};
}

Found GamesPage(store::Store& s, const api::PlayerGames& request, const std::string& token) {
    const auto account = s.FindAccount(AccountNameKey(online::CleanPlayerName(request.name)));
    if (!account) return {Error(404, "no such player"), {}};
    // The viewer's account, 0 for none, goes to the store along with the page's bounds, since the
    // rows that come back are written out without a look at privateRoom.
    const auto games = s.PlayerGames(account->id, request.before, request.limit, Viewer(s, token));
    JsonWriter json;
    json.BeginObject().Key("games").BeginArray();
    for (const auto& game : games)
        WriteGame(json, game, false);
    // With a limit of 20, a page of 20 games gives the last one's id, to be sent back as before,
    // while 19 games give null. A full page may also be the last one; the client then finds an
    // empty page after it. The parser keeps the limit at 1 or more, so a full page has a last game
    // to read.
    json.EndArray().Key("next");
    // The next page starts below the last game of a full one.
    if (static_cast<int>(games.size()) == request.limit)
        json.Number(games.back().id);
    else
        json.Null();
    json.EndObject();
    return {{200, "application/json", json.Take()}, {}};
}

Found GamePage(store::Store& s, const api::Game& request, const std::string& token) {
    auto game = s.Game(request.id);
    // This check comes before the replay branch, so it covers the JSON page and the replay file
    // alike. The session is looked up for private games alone.
    if (game && game->privateRoom) {
        const int64_t viewer = Viewer(s, token);
        // Viewer 0 is refused before the comparison: in a private game between account 7 and a
        // guest, the guest's side holds 0 and would match any caller without a session.
        if (viewer == 0 || (viewer != game->sides[0].account && viewer != game->sides[1].account))
            game.reset();  // not told apart from a game that does not exist
    }
    if (!game) return {Error(404, "no such game"), {}};
    // The turns are played by the lobby, which does not run on this thread, so the game itself is
    // handed back with an empty answer.
    if (request.replay) return {{}, std::move(game)};
    JsonWriter json;
    WriteGame(json, *game, true);
    return {{200, "application/json", json.Take()}, {}};
}

Found LeaderboardPage(store::Store& s, const api::Leaderboard& request) {
    const auto entries = s.Leaderboard(request.format, LEADERBOARD_SIZE);
    JsonWriter json;
    json.BeginObject().Key("format").Number(int64_t{request.format}).Key("players").BeginArray();
    // The rank is the place in the store's order, counted from 1; players with equal ratings still
    // get different ranks.
    int64_t rank = 0;
    for (const auto& entry : entries) {
        json.BeginObject().Key("rank").Number(++rank).Key("name").String(entry.name);
        WriteRating(json, entry.rating);
        json.Key("games").Number(entry.rating.games).EndObject();
    }
    json.EndArray().EndObject();
    return {{200, "application/json", json.Take()}, {}};
}

}  // namespace

ArchiveApi::ArchiveApi(store::StorePool& store, Lobby& lobby, int requestsPerMinute)
    : store_(store), lobby_(lobby), requests_(requestsPerMinute) {}

void ArchiveApi::Respond(const std::string& target, const std::string& address,
                         const std::string& authorization, std::function<void(Answer)> done) {
    const auto now = JoinThrottle::Clock::now();
    // Checked before parsing, so malformed requests use up the allowance too. A request refused
    // here is not charged again. On this path, as for a refused target, done runs before Respond
    // returns.
    if (!requests_.Allowed(address, now))
        return done(Error(429, "too many requests: wait a minute"));
    requests_.Failed(address, now);  // every request counts
    ApiRequest request = ParseApiRequest(target);
    if (const auto* refused = std::get_if<api::Refused>(&request))
        return done(Error(refused->status, refused->reason));
    const std::string token = BearerToken(authorization);
    store_.Run(
        [request = std::move(request), token](store::Store& s) -> Found {
            if (const auto* r = std::get_if<api::Player>(&request)) return PlayerPage(s, *r);
            if (const auto* r = std::get_if<api::PlayerGames>(&request))
                return GamesPage(s, *r, token);
            if (const auto* r = std::get_if<api::Game>(&request)) return GamePage(s, *r, token);
            // Refused was answered before the job was queued and the other three kinds returned
            // above, so only a leaderboard can be left and std::get does not throw.
            return LeaderboardPage(s, std::get<api::Leaderboard>(request));
        },
        lobby_.executor(),
        [this, done = std::move(done)](store::StoreResult<Found> result) {
            // The store's own error goes to the log; the caller gets a general message.
            if (!result.value) {
                spdlog::error("the archive could not answer: {}", result.error);
                return done(Error(503, "the archive cannot be reached now"));
            }
            if (!result.value->replay) return done(std::move(result.value->answer));
            const store::FinishedGame& game = *result.value->replay;
            std::vector<std::string> turns;
            for (const auto& turn : game.turns)
                turns.push_back(turn.payload);
            // Called here and not in the job, because this handler runs on the lobby's executor.
            const auto text =
                lobby_.ReplayText(game.format, {game.sides[0].name, game.sides[1].name}, turns);
            // The request was valid and the game exists, so turns that do not replay are the
            // server's error, not the caller's.
            if (!text) return done(Error(500, "the game's turns do not replay"));
            done({200, "text/plain; charset=utf-8", *text});
        });
}

}  // namespace stackmate::server
