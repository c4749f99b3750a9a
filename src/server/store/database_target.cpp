/*
 * Turns a database setting into a DatabaseTarget and back into a line for the log.
 * ParseDatabaseTarget picks the kind by the text's prefix and lets libpq check a PostgreSQL URL
 * without connecting; Describe later takes the kept URL apart again through the same ParsedUrl.
 * DefaultSqlitePath is separate and reads only the environment.
 */
#include "server/store/database_target.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace stackmate::server::store {

namespace {

// The URL's fields as libpq reads them, with `error` set when it cannot.
PQconninfoOption* ParsedUrl(const std::string& url, std::string& error) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &message);
    if (options == nullptr) {
        error = message != nullptr ? message : "not a PostgreSQL URL";
        // libpq ends its messages with a newline, which would break the line this text is put
        // into.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
    }
    // Freed only now because `error` was copied from it; after a successful parse it is null,
    // which PQfreemem accepts.
    PQfreemem(message);
    return options;
}

}  // namespace

std::string DatabaseTarget::Describe() const {
    switch (kind) {
        case NONE:
            return "none";
        case SQLITE:
            return "sqlite:" + location;
        case POSTGRESQL:
            break;
    }
    std::string error;
    PQconninfoOption* options = ParsedUrl(location, error);
    // The raw text is not repeated here, as it may hold a password.
    if (options == nullptr) return "postgresql";
    std::string user, host = "localhost", port = "5432", database;
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
        if (o->val == nullptr) continue;
        const std::string keyword = o->keyword;
        if (keyword == "user") user = o->val;
        if (keyword == "host" || keyword == "hostaddr") host = o->val;
        if (keyword == "port") port = o->val;
        if (keyword == "dbname") database = o->val;
    }
    PQconninfoFree(options);
    return "postgresql://" + (user.empty() ? "" : user + "@") + host + ":" + port + "/" + database;
}

std::optional<DatabaseTarget> ParseDatabaseTarget(const std::string& text, std::string& error) {
    if (text == "none") return DatabaseTarget{DatabaseTarget::NONE, {}};
    if (text.rfind("sqlite:", 0) == 0) {
        const std::string path = text.substr(7);
        if (path.empty()) {
            error = "sqlite: needs a file's path (sqlite:/var/lib/stackmate/stackmate.db)";
            return std::nullopt;
        }
        return DatabaseTarget{DatabaseTarget::SQLITE, path};
    }
    if (text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0) {
        PQconninfoOption* options = ParsedUrl(text, error);
        if (options == nullptr) return std::nullopt;
        // libpq reads the port only when it connects: a wrong one is told here.
        for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
            if (std::string_view(o->keyword) != "port" || o->val == nullptr) continue;
            const std::string_view port = o->val;
            int number = 0;
            const auto [end, failed] =
                std::from_chars(port.data(), port.data() + port.size(), number);
            // The whole value must be one number: "5432x" stops before its end, "70000" is out of
            // range and an empty port fails to parse.
            if (failed != std::errc() || end != port.data() + port.size() || number < 1 ||
                number > 65535)
                error = "the port '" + std::string(port) + "' is not a number from 1 to 65535";
        }
        PQconninfoFree(options);
        // `error` doubles as the loop's result, so it has to be empty when the caller passes it
        // in.
        if (!error.empty()) return std::nullopt;
        return DatabaseTarget{DatabaseTarget::POSTGRESQL, text};
    }
    error = "'" + text + "' is none, sqlite:PATH or postgresql://USER@HOST:PORT/DB";
    return std::nullopt;
}

std::string DefaultSqlitePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path root;
    // Only an absolute path counts; a relative or empty XDG_DATA_HOME falls through to HOME, and
    // without HOME to the working directory.
    if (data != nullptr && *data == '/') {
        root = data;
    } else {
        const char* home = std::getenv("HOME");
        root = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
    }
    return (root / "stackmate-server" / "stackmate.db").string();
}

}  // namespace stackmate::server::store
