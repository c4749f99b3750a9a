/*
 * Fetches game histories, leaderboards and replays from the server's archive and turns the JSON
 * bodies into plain lines. Each request builds its target and hands Get a callback that reads the
 * body; finished answers wait in a queue until Dispatch runs them on its caller's thread. The
 * mutex guards the queue and the running count, but Dispatch and the destructor walk the thread
 * list without it, so those two must not overlap.
 */
#include "online/archive_client.h"

#include <cmath>

#include "online/json_reader.h"

namespace stackmate::online {

namespace {

// Rounds to nearest with halves away from zero, where a bare cast would cut off: 1499.5 becomes
// 1500.
int Rounded(double value) {
    return static_cast<int>(std::lround(value));
}

// Whether `name` is this side's (names compared as the server shows them).
bool Mine(const JsonValue& side, const std::string& name) {
    return side["name"].Text() == name;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> HostAndPort(const std::string& server) {
    constexpr std::string_view SCHEME = "ws://";
    if (server.rfind(SCHEME, 0) != 0) return std::nullopt;
    std::string rest = server.substr(SCHEME.size());
    rest = rest.substr(0, rest.find('/'));
    // The last colon splits, so a bracketed IPv6 host such as [::1]:80 keeps its own colons.
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) return std::nullopt;
    return std::pair{rest.substr(0, colon), rest.substr(colon + 1)};
}

std::string PercentEncoded(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be signed, and a negative byte would index outside HEX. As unsigned,
        // 0xE9 gives 14 and 9, so "%E9".
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += HEX[b >> 4];
            out += HEX[b & 15];
        }
    }
    return out;
}

std::optional<std::vector<ArchivedGameLine>> ReadGamesPage(const std::string& body,
                                                           const std::string& name, int64_t& next) {
    const auto page = ParseJson(body);
    // On an unreadable body the caller's next is left as it was.
    if (!page || page->kind != JsonValue::OBJECT) return std::nullopt;
    next = static_cast<int64_t>((*page)["next"].Number(0));
    std::vector<ArchivedGameLine> lines;
    for (const JsonValue& game : (*page)["games"].items) {
        ArchivedGameLine line;
        line.id = static_cast<int64_t>(game["id"].Number());
        line.format = Rounded(game["format"].Number());
        line.rated = game["rated"].Bool();
        line.reason = game["reason"].Text();
        // A name that matches neither side, or both, is read from white's point of view.
        const bool white = Mine(game["white"], name) || !Mine(game["black"], name);
        const JsonValue& own = game[white ? "white" : "black"];
        line.opponent = game[white ? "black" : "white"]["name"].Text();
        const std::string result = game["result"].Text();
        // For a black player, "black" makes both comparisons false and so equal, which gives 1;
        // "white" gives -1.
        line.result = result == "draw" ? 0 : (result == "white") == white ? 1 : -1;
        // A null rating leaves the optional empty, which keeps "no rating" apart from a rating of
        // 0.
        if (!own["before"].IsNull()) line.ratingBefore = Rounded(own["before"]["rating"].Number());
        if (!own["after"].IsNull()) line.ratingAfter = Rounded(own["after"]["rating"].Number());
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::vector<LeaderboardLine>> ReadLeaderboard(const std::string& body) {
    const auto board = ParseJson(body);
    if (!board || board->kind != JsonValue::OBJECT) return std::nullopt;
    std::vector<LeaderboardLine> lines;
    for (const JsonValue& player : (*board)["players"].items)
        lines.push_back({Rounded(player["rank"].Number()), player["name"].Text(),
                         Rounded(player["rating"].Number()), player["provisional"].Bool(),
                         static_cast<int64_t>(player["games"].Number())});
    return lines;
}

// Destroying a thread that is still joinable ends the program, so this waits for every request to
// finish. Answers still in the queue are dropped without their callbacks being run.
ArchiveClient::~ArchiveClient() {
    for (auto& thread : threads_)
        thread.join();
}

// Tells only of running requests; an answer may still be waiting for Dispatch when this is false.
bool ArchiveClient::Busy() const {
    std::lock_guard lock(mutex_);
    return running_ > 0;
}

void ArchiveClient::Dispatch() {
    std::deque<std::function<void()>> ready;
    bool idle = false;
    {
        // The whole queue is taken in one swap and the callbacks run after the lock is released,
        // so a callback may call Busy, which locks the same mutex.
        std::lock_guard lock(mutex_);
        ready.swap(answers_);
        idle = running_ == 0;
    }
    // The threads of answered requests are done: they are joined, not kept.
    if (idle) {
        // Joined only when nothing is running, so that a frame does not wait for a request in
        // progress.
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }
    for (auto& answer : ready)
        answer();
}

void ArchiveClient::PlayerGames(const std::string& server, const std::string& name,
                                const std::string& token, int64_t before, GamesAnswer done) {
    // Encoding keeps the name a single path segment: "a/b" is sent as "a%2Fb".
    std::string target = "/api/players/" + PercentEncoded(name) + "/games?limit=20";
    if (before > 0) target += "&before=" + std::to_string(before);
    Get(server, target, token, [name, done = std::move(done)](std::optional<std::string> body) {
        int64_t next = 0;
        done(body ? ReadGamesPage(*body, name, next) : std::nullopt, next);
    });
}

void ArchiveClient::Leaderboard(
    const std::string& server, int format,
    std::function<void(std::optional<std::vector<LeaderboardLine>>)> done) {
    Get(server, "/api/leaderboard?format=" + std::to_string(format), "",
        [done = std::move(done)](std::optional<std::string> body) {
            // A failed request and an unreadable body both reach the caller as std::nullopt.
            done(body ? ReadLeaderboard(*body) : std::nullopt);
        });
}

void ArchiveClient::Replay(const std::string& server, int64_t game, const std::string& token,
                           std::function<void(std::optional<std::string>)> done) {
    // The replay's body is passed on as received, with no parsing here.
    Get(server, "/api/games/" + std::to_string(game) + ".rpl", token, std::move(done));
}

}  // namespace stackmate::online
