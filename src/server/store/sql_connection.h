#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace stackmate::server::store {

// The two databases the server keeps its players in; what differs between their SQL is
// named by the dialect in one place (the schema's types, row locks).
enum class Dialect { SQLITE, POSTGRESQL };

// A value bound to a statement's parameter or read from a row: NULL, an integer, a real or text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
using SqlParams = std::vector<SqlValue>;

// One result row; columns by position, in the order of the SELECT.
struct SqlRow {
    std::vector<SqlValue> values;

    bool IsNull(size_t column) const;
    int64_t Int(size_t column) const;
    double Real(size_t column) const;
    std::string Text(size_t column) const;
};

// A statement that failed. `connectionLost`: the database could not be reached (the work may be
// tried again later); otherwise the statement itself was refused. `uniqueViolation`: a unique
// constraint refused a row.
class SqlError : public std::runtime_error {
  public:
    SqlError(const std::string& what, bool connectionLost, bool uniqueViolation = false)
        : std::runtime_error(what),
          connectionLost_(connectionLost),
          uniqueViolation_(uniqueViolation) {}
    bool ConnectionLost() const { return connectionLost_; }
    bool UniqueViolation() const { return uniqueViolation_; }

  private:
    bool connectionLost_;
    bool uniqueViolation_;
};

// One connection to a database, used by one thread at a time. Statements are constant texts
// whose parameters are written $1, $2, ... and bound as values: nothing a player sends ever
// becomes part of a statement's text. Failures throw SqlError (caught by the store's pool).
class SqlConnection {
  public:
    virtual ~SqlConnection() = default;
    virtual Dialect GetDialect() const = 0;
    virtual std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params = {}) = 0;
    // Runs a statement that returns no rows: the number of rows it changed.
    virtual int64_t Execute(std::string_view sql, const SqlParams& params = {}) = 0;
    // Runs statements that take no parameters, one after another (schema changes).
    virtual void ExecuteScript(std::string_view sql) = 0;
    // A transaction that writes: SQLite takes its write lock at once (no deadlock on upgrade).
    virtual void BeginWrite() = 0;
    void Commit() { ExecuteScript("COMMIT"); }
    void Rollback() noexcept;
};

// Opens a connection to `target` (a file path for SQLite, a libpq URL for PostgreSQL); throws
// SqlError when it cannot.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

// Rolls back on the way out unless committed: a failed statement leaves nothing half written.
class WriteTransaction {
  public:
    explicit WriteTransaction(SqlConnection& connection) : connection_(connection) {
        connection_.BeginWrite();
    }
    ~WriteTransaction() {
        if (!done_) connection_.Rollback();
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void Commit() {
        connection_.Commit();
        done_ = true;
    }

  private:
    SqlConnection& connection_;
    bool done_ = false;
};

}  // namespace stackmate::server::store
