/*
 * Keeps accounts, sessions, ratings and finished games in SQL that runs on both databases through
 * one SqlConnection. Most methods are a single statement whose rows are turned into records by
 * position, so a column list and its reader must change together. RecordGame is the exception: in
 * one write transaction it looks for the game, locks and updates the ratings, and stores the game
 * with its players' index rows. The lookup by key at both ends of it makes recording the same game
 * twice harmless.
 */
#include "server/store/store.h"

#include <algorithm>
#include <limits>

namespace stackmate::server::store {

namespace {

// The archive's columns of a game, in the order ReadGame takes them; the turns come last.
#define GAME_COLUMNS                                                                          \
    "g.id, g.game_key, g.format, g.rated, g.private_room, g.winner, g.reason, g.started_at, " \
    "g.ended_at, g.white_id, g.black_id, g.white_name, g.black_name, g.white_before, "        \
    "g.white_before_deviation, g.white_after, g.white_after_deviation, g.black_before, "      \
    "g.black_before_deviation, g.black_after, g.black_after_deviation"
// The columns above are numbered 0 to 20, so turns, when selected after them, are column 21.
// Adding a column means changing this, ReadGame's numbers and the INSERT in RecordGame.
constexpr size_t GAME_COLUMN_COUNT = 21;

// Eight columns in the order ReadRating takes them. They carry no table prefix, so they suit
// statements on ratings alone.
#define RATING_COLUMNS "rating, deviation, volatility, games, wins, draws, losses, rated_at"

// The leaderboard's conditions are written out in its statement and in the schema's partial
// index, which only a statement with the same constants uses.
static_assert(LEADERBOARD_MIN_GAMES == 10 && PROVISIONAL_DEVIATION == 110);

// A guest's 0 is stored as NULL, and ReadGame turns it back into 0.
SqlValue OrNull(int64_t account) {
    return account != 0 ? SqlValue(account) : SqlValue();
}

// One rating fills two neighbouring columns, so callers ask twice: first for the rating, then for
// its deviation. Both are NULL in an unrated game.
SqlValue RatingOrNull(const std::optional<PlayerRating>& rating, bool deviation) {
    if (!rating) return {};
    return deviation ? rating->deviation : rating->rating;
}

// The archive keeps only these two figures of a rating; volatility and the counts stay at their
// defaults, so the result is for showing, not for rating further games.
std::optional<PlayerRating> ReadSideRating(const SqlRow& row, size_t column) {
    if (row.IsNull(column)) return std::nullopt;
    PlayerRating rating;
    rating.rating = row.Real(column);
    rating.deviation = row.Real(column + 1);
    return rating;
}

FinishedGame ReadGame(const SqlRow& row) {
    FinishedGame game;
    game.id = row.Int(0);
    game.key = row.Text(1);
    game.format = static_cast<int>(row.Int(2));
    game.rated = row.Int(3) != 0;
    game.privateRoom = row.Int(4) != 0;
    game.winner = static_cast<int>(row.Int(5));
    game.reason = row.Text(6);
    game.startedAt = row.Int(7);
    game.endedAt = row.Int(8);
    // White's and Black's ids and names lie side by side, while the rating columns come in blocks
    // of four per seat: for seat 1 the account is column 10, the name 12, the rating before 17 and
    // after 19.
    for (size_t seat = 0; seat < 2; ++seat) {
        GameSide& side = game.sides[seat];
        side.account = row.IsNull(9 + seat) ? 0 : row.Int(9 + seat);
        side.name = row.Text(11 + seat);
        side.before = ReadSideRating(row, 13 + 4 * seat);
        side.after = ReadSideRating(row, 15 + 4 * seat);
    }
    // Only Game selects the turns; from the other statements the row has exactly 21 values and
    // `turns` stays empty.
    if (row.values.size() > GAME_COLUMN_COUNT) game.turns = ParseTurns(row.Text(GAME_COLUMN_COUNT));
    return game;
}

// `first` is where the eight rating columns start: 0 when they stand alone, 1 when a format or a
// name comes before them.
PlayerRating ReadRating(const SqlRow& row, size_t first) {
    PlayerRating r;
    r.rating = row.Real(first);
    r.deviation = row.Real(first + 1);
    r.volatility = row.Real(first + 2);
    r.games = row.Int(first + 3);
    r.wins = row.Int(first + 4);
    r.draws = row.Int(first + 5);
    r.losses = row.Int(first + 6);
    r.ratedAt = row.Int(first + 7);
    return r;
}

}  // namespace

Store::Store(std::unique_ptr<SqlConnection> connection) : connection_(std::move(connection)) {}

std::optional<int64_t> Store::CreateAccount(const std::string& name, const std::string& nameKey,
                                            const std::string& passwordHash, int64_t nowMs) {
    // The conflict clause lets the database decide in one step whether the name is free, so two
    // registrations at once cannot both win. A taken name returns no row, which becomes nullopt,
    // not an error.
    const auto rows = connection_->Query(
        "INSERT INTO accounts (name, name_key, password_hash, created_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (name_key) DO NOTHING RETURNING id",
        {name, nameKey, passwordHash, nowMs});
    if (rows.empty()) return std::nullopt;
    return rows[0].Int(0);
}

std::optional<Account> Store::FindAccount(const std::string& nameKey) {
    const auto rows = connection_->Query(
        "SELECT id, name, password_hash FROM accounts WHERE name_key = $1", {nameKey});
    if (rows.empty()) return std::nullopt;
    return Account{rows[0].Int(0), rows[0].Text(1), rows[0].Text(2)};
}

void Store::AddSession(const std::string& tokenHash, int64_t account, int64_t nowMs,
                       int64_t expiresMs) {
    connection_->Execute(
        "INSERT INTO sessions (token_hash, account_id, created_at, expires_at) VALUES ($1, $2, "
        "$3, $4)",
        {tokenHash, account, nowMs, expiresMs});
}

std::optional<Store::SessionAccount> Store::FindSession(const std::string& tokenHash,
                                                        int64_t nowMs) {
    // A session is valid while expires_at is greater than now, the exact opposite of
    // DeleteExpiredSessions: one that expires at 1000 is refused at 1000 whether or not it has
    // been deleted yet.
    const auto rows = connection_->Query(
        "SELECT a.id, a.name, a.password_hash, s.token_hash FROM sessions s JOIN accounts a ON "
        "a.id = s.account_id WHERE s.token_hash = $1 AND s.expires_at > $2",
        {tokenHash, nowMs});
    if (rows.empty()) return std::nullopt;
    return SessionAccount{{rows[0].Int(0), rows[0].Text(1), rows[0].Text(2)}, rows[0].Text(3)};
}

void Store::DeleteSession(const std::string& tokenHash) {
    connection_->Execute("DELETE FROM sessions WHERE token_hash = $1", {tokenHash});
}

int64_t Store::DeleteExpiredSessions(int64_t nowMs) {
    return connection_->Execute("DELETE FROM sessions WHERE expires_at <= $1", {nowMs});
}

FormatRatings Store::Ratings(int64_t account) {
    // Formats the player has no row for keep the default rating.
    FormatRatings ratings{};
    const auto rows = connection_->Query(
        "SELECT format, " RATING_COLUMNS " FROM ratings WHERE account_id = $1", {account});
    for (const SqlRow& row : rows) {
        const int64_t format = row.Int(0);
        // The stored number becomes an array index, so one outside the known formats is skipped.
        if (format >= 0 && format < online::VARIANTS)
            ratings[static_cast<size_t>(format)] = ReadRating(row, 1);
    }
    return ratings;
}

// Returns both players' ratings by seat, held against other writers until the transaction ends; it
// must therefore run inside a WriteTransaction.
std::array<PlayerRating, 2> Store::LockRatings(const std::array<int64_t, 2>& accounts, int format) {
    const PlayerRating initial;
    // In the order of the accounts' ids: two games of one player never wait for each other
    // in a circle.
    std::array<size_t, 2> order = {0, 1};
    // Accounts {42, 7} give the order {1, 0}: account 7 is locked first, yet its rating still
    // lands in ratings[1].
    if (accounts[1] < accounts[0]) order = {1, 0};
    const bool postgres = connection_->GetDialect() == Dialect::POSTGRESQL;
    std::array<PlayerRating, 2> ratings;
    for (size_t seat : order) {
        // FOR UPDATE can lock only a row that exists, so a player's first game in a format creates
        // it here; an existing row is left as it is.
        connection_->Execute(
            "INSERT INTO ratings (account_id, format, " RATING_COLUMNS
            ") VALUES ($1, $2, $3, $4, $5, 0, 0, 0, 0, 0) ON CONFLICT (account_id, format) DO "
            "NOTHING",
            {accounts[seat], int64_t{format}, initial.rating, initial.deviation,
             initial.volatility});
        // SQLite's write transaction already holds the whole database.
        const auto rows =
            postgres ? connection_->Query("SELECT " RATING_COLUMNS
                                          " FROM ratings WHERE account_id = $1 AND format = $2 "
                                          "FOR UPDATE",
                                          {accounts[seat], int64_t{format}})
                     : connection_->Query("SELECT " RATING_COLUMNS
                                          " FROM ratings WHERE account_id = $1 AND format = $2",
                                          {accounts[seat], int64_t{format}});
        if (rows.empty()) throw SqlError("a rating row vanished", false);
        ratings[seat] = ReadRating(rows[0], 0);
    }
    return ratings;
}

// Only updates: without the row that LockRatings makes sure of, nothing would be written and no
// error raised.
void Store::SaveRating(int64_t account, int format, const PlayerRating& r) {
    connection_->Execute(
        "UPDATE ratings SET rating = $3, deviation = $4, volatility = $5, games = $6, wins = $7, "
        "draws = $8, losses = $9, rated_at = $10 WHERE account_id = $1 AND format = $2",
        {account, int64_t{format}, r.rating, r.deviation, r.volatility, r.games, r.wins, r.draws,
         r.losses, r.ratedAt});
}

// Rebuilds the outcome from the stored game. `fresh` keeps its default of false, which tells the
// caller that nothing was changed this time.
std::optional<RecordOutcome> Store::Recorded(const std::string& key) {
    const auto rows =
        connection_->Query("SELECT " GAME_COLUMNS " FROM games g WHERE g.game_key = $1", {key});
    if (rows.empty()) return std::nullopt;
    const FinishedGame game = ReadGame(rows[0]);
    RecordOutcome outcome;
    outcome.id = game.id;
    for (int seat = 0; seat < 2; ++seat) {
        outcome.before[seat] = game.sides[seat].before;
        outcome.after[seat] = game.sides[seat].after;
    }
    return outcome;
}

RecordOutcome Store::RecordGame(const FinishedGame& game) {
    try {
        WriteTransaction transaction(*connection_);
        // Leaving here without Commit rolls back a transaction that has written nothing.
        if (auto done = Recorded(game.key)) return *done;
        RecordOutcome outcome;
        outcome.fresh = true;
        const std::array<int64_t, 2> accounts = {game.sides[0].account, game.sides[1].account};
        // Ratings change only between two different accounts. A game marked rated with a guest,
        // say accounts {7, 0}, is still recorded, but as unrated.
        if (game.rated && accounts[0] != 0 && accounts[1] != 0 && accounts[0] != accounts[1]) {
            const auto before = LockRatings(accounts, game.format);
            const auto after = RateGame(before, game.winner, game.endedAt);
            for (int seat = 0; seat < 2; ++seat) {
                SaveRating(accounts[seat], game.format, after[seat]);
                // RateGame gets the ratings as stored; the outcome and the archive show
                // CurrentRating at the game's end as the rating before.
                outcome.before[seat] = CurrentRating(before[seat], game.endedAt);
                outcome.after[seat] = after[seat];
            }
        }
        // The 21 values follow the column list one for one. `rated` is taken from whether ratings
        // were computed above, not from game.rated, so it always agrees with the rating columns
        // being filled or NULL.
        const auto rows = connection_->Query(
            "INSERT INTO games (game_key, format, rated, private_room, winner, reason, "
            "started_at, ended_at, white_id, black_id, white_name, black_name, white_before, "
            "white_before_deviation, white_after, white_after_deviation, black_before, "
            "black_before_deviation, black_after, black_after_deviation, turns) VALUES ($1, $2, "
            "$3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, "
            "$21) RETURNING id",
            {game.key,
             int64_t{game.format},
             int64_t{outcome.before[0].has_value()},
             int64_t{game.privateRoom},
             int64_t{game.winner},
             game.reason,
             game.startedAt,
             game.endedAt,
             OrNull(accounts[0]),
             OrNull(accounts[1]),
             game.sides[0].name,
             game.sides[1].name,
             RatingOrNull(outcome.before[0], false),
             RatingOrNull(outcome.before[0], true),
             RatingOrNull(outcome.after[0], false),
             RatingOrNull(outcome.after[0], true),
             RatingOrNull(outcome.before[1], false),
             RatingOrNull(outcome.before[1], true),
             RatingOrNull(outcome.after[1], false),
             RatingOrNull(outcome.after[1], true),
             FormatTurns(game.turns)});
        outcome.id = rows.at(0).Int(0);
        // One row for each player, which is what PlayerGames searches. Guests get none, and an
        // account that sat on both sides gets a single one.
        for (int seat = 0; seat < 2; ++seat)
            if (accounts[seat] != 0 && (seat == 0 || accounts[1] != accounts[0]))
                connection_->Execute(
                    "INSERT INTO player_games (account_id, game_id) VALUES ($1, $2)",
                    {accounts[seat], outcome.id});
        // Ratings, game and index rows become visible together; an exception before this point
        // undoes them all.
        transaction.Commit();
        return outcome;
    } catch (const SqlError& error) {
        // Another server recorded the same game in the meantime: its record stands.
        if (!error.UniqueViolation()) throw;
        // The transaction was destroyed, and so rolled back, before this handler began. That
        // matters on PostgreSQL, which refuses further statements in a failed transaction. If the
        // key is still not found, some other unique constraint was hit and the error goes on.
        if (auto done = Recorded(game.key)) return *done;
        throw;
    }
}

std::vector<GameSummary> Store::PlayerGames(int64_t account, int64_t beforeId, int limit,
                                            int64_t viewer) {
    // Pages go by id, newest first: after a page ending with game 80 the caller passes 80 and gets
    // 79 and below. Zero or less starts at the newest.
    const int64_t before = beforeId > 0 ? beforeId : std::numeric_limits<int64_t>::max();
    // Games from private rooms appear only when the viewer played in them. A viewer of 0 matches
    // no seat, because guests are stored as NULL.
    const auto rows = connection_->Query(
        "SELECT " GAME_COLUMNS
        " FROM player_games p JOIN games g ON g.id = p.game_id WHERE p.account_id = $1 AND "
        "p.game_id < $2 AND (g.private_room = 0 OR g.white_id = $3 OR g.black_id = $3) ORDER BY "
        "p.game_id DESC LIMIT $4",
        {account, before, viewer, int64_t{limit}});
    std::vector<GameSummary> games;
    games.reserve(rows.size());
    for (const SqlRow& row : rows)
        games.push_back(ReadGame(row));
    return games;
}

std::optional<FinishedGame> Store::Game(int64_t id) {
    // The turns follow GAME_COLUMNS as the 22nd value, which makes ReadGame parse them.
    const auto rows =
        connection_->Query("SELECT " GAME_COLUMNS ", g.turns FROM games g WHERE g.id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return ReadGame(rows[0]);
}

std::vector<LeaderboardEntry> Store::Leaderboard(int format, int limit) {
    // The limits 10 and 110 are literals, not parameters, to match the partial index; the
    // static_assert above stops the build if the constants move away from them. The rating columns
    // are spelled out with their table here and must keep ReadRating's order, starting at column 1
    // after the name.
    const auto rows = connection_->Query(
        "SELECT a.name, r.rating, r.deviation, r.volatility, r.games, r.wins, r.draws, r.losses, "
        "r.rated_at FROM ratings r JOIN accounts a ON a.id = r.account_id WHERE r.format = $1 "
        "AND r.games >= 10 AND r.deviation <= 110 ORDER BY r.rating DESC LIMIT $2",
        {int64_t{format}, int64_t{limit}});
    std::vector<LeaderboardEntry> entries;
    for (const SqlRow& row : rows)
        entries.push_back({row.Text(0), ReadRating(row, 1)});
    return entries;
}

}  // namespace stackmate::server::store
