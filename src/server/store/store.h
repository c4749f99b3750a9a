#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/store/records.h"
#include "server/store/sql_connection.h"

namespace stackmate::server::store {

// Everything the server keeps of its players, on one database connection: accounts and
// their sessions, ratings per format, and the archive of finished games. The same statements
// serve SQLite and PostgreSQL. Every call may throw SqlError; the store's pool catches it.
class Store {
  public:
    explicit Store(std::unique_ptr<SqlConnection> connection);

    SqlConnection& Connection() { return *connection_; }

    // ----- accounts -----
    // The new account's id, or nothing when `nameKey` is taken.
    std::optional<int64_t> CreateAccount(const std::string& name, const std::string& nameKey,
                                         const std::string& passwordHash, int64_t nowMs);
    std::optional<Account> FindAccount(const std::string& nameKey);
    void AddSession(const std::string& tokenHash, int64_t account, int64_t nowMs,
                    int64_t expiresMs);
    // The account of an unexpired session, with the hash as stored.
    struct SessionAccount {
        Account account;
        std::string tokenHash;
    };
    std::optional<SessionAccount> FindSession(const std::string& tokenHash, int64_t nowMs);
    void DeleteSession(const std::string& tokenHash);
    int64_t DeleteExpiredSessions(int64_t nowMs);

    // ----- ratings and the archive -----
    // The account's ratings as stored (a format never rated has the initial rating).
    FormatRatings Ratings(int64_t account);
    // Records a finished game and, when it is rated, both players' new ratings, in one
    // transaction: once per game key, however often it is asked.
    RecordOutcome RecordGame(const FinishedGame& game);
    // The account's games, newest first: those numbered below `beforeId` (0: from the newest),
    // at most `limit`; a private room's games only when `viewer` played in them.
    std::vector<GameSummary> PlayerGames(int64_t account, int64_t beforeId, int limit,
                                         int64_t viewer);
    // The game with its turns.
    std::optional<FinishedGame> Game(int64_t id);
    // The highest ratings of the format among players with enough rated games and a low
    // deviation.
    std::vector<LeaderboardEntry> Leaderboard(int format, int limit);

  private:
    std::array<PlayerRating, 2> LockRatings(const std::array<int64_t, 2>& accounts, int format);
    void SaveRating(int64_t account, int format, const PlayerRating& rating);
    std::optional<RecordOutcome> Recorded(const std::string& key);

    std::unique_ptr<SqlConnection> connection_;
};

}  // namespace stackmate::server::store
