#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/protocol.h"

namespace stackmate::online {

// One line of a player's history in the archive, as the player sees it.
struct ArchivedGameLine {
    int64_t id = 0;
    int format = 0;
    bool rated = false;
    std::string opponent;
    int result = 0;  // 1 won, 0 drawn, -1 lost (by the player whose history it is)
    std::string reason;
    std::optional<int> ratingBefore, ratingAfter;  // the player's, in a rated game
};

struct LeaderboardLine {
    int rank = 0;
    std::string name;
    int rating = 0;
    bool provisional = false;
    int64_t games = 0;
};

// What the game asks of the server's archive (its HTTP API on the server's port): a player's
// games, the leaderboard and an archived game as a replay file. Each request runs on a thread
// of its own; its answer is handed to its callback on the main thread, by Dispatch (once per
// frame). A failed request answers nothing (std::nullopt).
class ArchiveClient {
  public:
    ArchiveClient() = default;
    ~ArchiveClient();
    ArchiveClient(const ArchiveClient&) = delete;
    ArchiveClient& operator=(const ArchiveClient&) = delete;

    // `server` is the game server's ws://HOST:PORT; `token` the session's (for private games).
    using GamesAnswer =
        std::function<void(std::optional<std::vector<ArchivedGameLine>>, int64_t next)>;
    void PlayerGames(const std::string& server, const std::string& name, const std::string& token,
                     int64_t before, GamesAnswer done);
    void Leaderboard(const std::string& server, int format,
                     std::function<void(std::optional<std::vector<LeaderboardLine>>)> done);
    void Replay(const std::string& server, int64_t game, const std::string& token,
                std::function<void(std::optional<std::string>)> done);

    void Dispatch();
    bool Busy() const;

  private:
    // GET `target`; `done` is given the body of a 200 answer.
    void Get(const std::string& server, const std::string& target, const std::string& token,
             std::function<void(std::optional<std::string>)> done);

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> answers_;
    std::vector<std::thread> threads_;
    int running_ = 0;
};

// The parts of a ws://HOST:PORT address; nothing when it is not one.
std::optional<std::pair<std::string, std::string>> HostAndPort(const std::string& server);
// `text` with every byte outside A-Z a-z 0-9 - _ . ~ percent-encoded.
std::string PercentEncoded(const std::string& text);
// The lines of a history page ({"games": [...], "next": ...}) of the player `name`.
std::optional<std::vector<ArchivedGameLine>> ReadGamesPage(const std::string& body,
                                                           const std::string& name, int64_t& next);
std::optional<std::vector<LeaderboardLine>> ReadLeaderboard(const std::string& body);

}  // namespace stackmate::online
