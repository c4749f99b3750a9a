#pragma once

#include <optional>
#include <string>

namespace stackmate::server::store {

// Where the server keeps its players: nowhere (memory only, as a server without accounts),
// an SQLite file, or a PostgreSQL database.
struct DatabaseTarget {
    enum Kind { NONE, SQLITE, POSTGRESQL } kind = NONE;
    std::string location;  // the file's path, or the libpq URL

    // What the log may say of it: the path, or the URL's user, host, port and database (never
    // a password).
    std::string Describe() const;
};

// "none", "sqlite:PATH" or "postgresql://USER@HOST:PORT/DB" (also "postgres://"); nothing,
// with the reason in `error`, for anything else.
std::optional<DatabaseTarget> ParseDatabaseTarget(const std::string& text, std::string& error);
// $XDG_DATA_HOME/stackmate-server/stackmate.db, or under ~/.local/share without it.
std::string DefaultSqlitePath();

}  // namespace stackmate::server::store
