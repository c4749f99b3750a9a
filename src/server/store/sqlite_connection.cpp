// The SQLite connection: one database file in WAL mode (readers never wait for the writer), a
// busy timeout for the moments two writers meet, statements prepared once and kept.
#include <sqlite3.h>

#include <unordered_map>

#include "server/store/sql_connection.h"

namespace stackmate::server::store {

namespace {

// A writer waits this long for another's transaction before the statement fails.
constexpr int BUSY_TIMEOUT_MS = 5000;

// The database is unreachable (busy past the timeout, the disk failing or full) rather than
// the statement wrong: the work may be tried again.
bool Transient(int code) {
    // Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xFF is 5, SQLITE_BUSY.
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL || primary == SQLITE_CANTOPEN || primary == SQLITE_PROTOCOL;
}

// Statements are written with $1, $2, ...; SQLite numbers its parameters ?1, ?2, ...
std::string SqliteText(std::string_view sql) {
    // SQLite takes $3 for a name and numbers names by first appearance, so in "SET rating = $3 ...
    // WHERE account_id = $1" the values would be bound to the wrong places. ?3 is position 3
    // wherever it stands. Quoted text is rewritten as well, so a literal must not hold a '$'
    // before a digit.
    std::string out(sql);
    // Written as i + 1 < size because size - 1 would wrap around for an empty text.
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
    return out;
}

// Holds one SQLite handle and the statements compiled on it. Query and Execute get a reset and
// freshly bound statement from Prepared, step it to its end and reset it again; a failing step
// goes through Fail, which resets the statement before throwing, so the cached one can be used
// again.
class SqliteConnection : public SqlConnection {
  public:
    explicit SqliteConnection(const std::string& path) {
        // NOMUTEX turns off SQLite's own locking of the handle: two threads must not use this
        // connection at the same time.
        const int code = sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        if (code != SQLITE_OK) {
            // A failed open usually still yields a handle, which carries the message and has to be
            // closed; it is null only when memory ran out.
            const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
            sqlite3_close(db_);
            db_ = nullptr;
            throw SqlError("cannot open the SQLite database " + path + ": " + why, true);
        }
        // Without the extended codes a refused row would report plain SQLITE_CONSTRAINT, and Fail
        // could not tell a unique violation from other constraints.
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
        // WAL: readers go on while one writer writes. NORMAL: a commit survives the process
        // being killed (a power cut may lose the last ones, never corrupt the file).
        ExecuteScript(
            "PRAGMA page_size=8192; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA "
            "foreign_keys=ON;");
    }

    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a handle that still has unfinalized
        // ones.
        for (auto& [text, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    Dialect GetDialect() const override { return Dialect::SQLITE; }

    std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) override {
        sqlite3_stmt* statement = Prepared(sql, params);
        std::vector<SqlRow> rows;
        while (true) {
            const int code = sqlite3_step(statement);
            if (code == SQLITE_DONE) break;
            // Rows gathered so far are given up with the exception; the caller gets all rows or
            // none.
            if (code != SQLITE_ROW) Fail(statement, code);
            SqlRow row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c)
                row.values.push_back(Column(statement, c));
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    int64_t Execute(std::string_view sql, const SqlParams& params) override {
        sqlite3_stmt* statement = Prepared(sql, params);
        int code;
        // Rows are stepped over unread, because the statement has finished its work only at
        // SQLITE_DONE.
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (code != SQLITE_DONE) Fail(statement, code);
        sqlite3_reset(statement);
        // The count belongs to the connection's latest INSERT, UPDATE or DELETE, so it means
        // something only after such a statement.
        return sqlite3_changes64(db_);
    }

    void ExecuteScript(std::string_view sql) override {
        char* message = nullptr;
        // sqlite3_exec stops at the first failing statement; those before it stay in effect unless
        // the script runs inside a transaction.
        const int code = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
        if (code != SQLITE_OK) {
            // Copied before the message is freed; `message` may be null, which sqlite3_free
            // accepts.
            const std::string why = message != nullptr ? message : sqlite3_errstr(code);
            sqlite3_free(message);
            throw SqlError("SQLite: " + why, Transient(code));
        }
    }

    // The wait for another writer happens here, up to BUSY_TIMEOUT_MS; after that Transient marks
    // the error as one to try again. Once this returns, what the transaction reads cannot be
    // changed by others before it commits.
    void BeginWrite() override { ExecuteScript("BEGIN IMMEDIATE"); }

  private:
    // Finds or compiles the statement and binds all values. The map keeps ownership, so callers
    // reset the statement but never finalize it.
    sqlite3_stmt* Prepared(std::string_view sql, const SqlParams& params) {
        std::string text = SqliteText(sql);
        auto it = statements_.find(text);
        if (it == statements_.end()) {
            sqlite3_stmt* statement = nullptr;
            const int code = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                                                SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
            if (code != SQLITE_OK)
                throw SqlError(std::string("SQLite: ") + sqlite3_errmsg(db_), Transient(code));
            it = statements_.emplace(std::move(text), statement).first;
        }
        sqlite3_stmt* statement = it->second;
        // Resetting keeps the old bindings, so both calls are needed before the statement takes
        // new values.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1: params[0] is bound to ?1.
            const int at = static_cast<int>(i) + 1;
            const SqlValue& v = params[i];
            if (const auto* n = std::get_if<int64_t>(&v))
                sqlite3_bind_int64(statement, at, *n);
            else if (const auto* d = std::get_if<double>(&v))
                sqlite3_bind_double(statement, at, *d);
            else if (const auto* s = std::get_if<std::string>(&v))
                sqlite3_bind_text(statement, at, s->data(), static_cast<int>(s->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, at);
        }
        return statement;
    }

    static SqlValue Column(sqlite3_stmt* statement, int c) {
        switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                return static_cast<int64_t>(sqlite3_column_int64(statement, c));
            case SQLITE_FLOAT:
                return sqlite3_column_double(statement, c);
            case SQLITE_NULL:
                return std::monostate{};
            default: {
                // The text is fetched before its size, since sqlite3_column_bytes counts the form
                // the last fetch produced. An empty blob comes as a null pointer with size 0 and
                // becomes an empty string.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                return std::string(text != nullptr ? text : "",
                                   static_cast<size_t>(sqlite3_column_bytes(statement, c)));
            }
        }
    }

    [[noreturn]] void Fail(sqlite3_stmt* statement, int code) {
        // Copied at once: the message lives in the handle and later calls may overwrite it.
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        const bool unique =
            code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
        throw SqlError("SQLite: " + why, Transient(code), unique);
    }

    sqlite3* db_ = nullptr;
    // Keyed by the text after SqliteText; finalized only in the destructor.
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace stackmate::server::store
