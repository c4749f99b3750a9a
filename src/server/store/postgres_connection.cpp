// The PostgreSQL connection through libpq: statements prepared once per connection, every
// value sent as a parameter in text form.
#include <libpq-fe.h>

#include <charconv>
#include <unordered_map>

#include "server/store/sql_connection.h"

namespace stackmate::server::store {

namespace {

// Type ids of the columns read as numbers (pg_type.oid).
constexpr Oid INT8_OID = 20, INT2_OID = 21, INT4_OID = 23, FLOAT4_OID = 700, FLOAT8_OID = 701;

// Holds one libpq connection and the names of the statements prepared on it. Query and Execute
// both go through Run, which prepares a text on first use, binds the values and hands every result
// to Check; a result that comes back from Run is therefore a good one, and the caller must clear
// it.
class PostgresConnection : public SqlConnection {
  public:
    explicit PostgresConnection(const std::string& url) {
        // The operator's URL comes last, so that what it says wins; a connection that cannot
        // be made within 5 s, or a statement running past 10 s, is a database not there.
        const char* keywords[] = {"connect_timeout", "keepalives_idle", "options", "dbname",
                                  nullptr};
        const char* values[] = {"5", "10", "-c statement_timeout=10000", url.c_str(), nullptr};
        // The last argument lets libpq expand `dbname` as a whole URL; settings inside it replace
        // those listed before it.
        connection_ = PQconnectdbParams(keywords, values, 1);
        if (PQstatus(connection_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish. The
            // connection has to be closed here because the destructor does not run when a
            // constructor throws.
            const std::string why = PQerrorMessage(connection_);
            PQfinish(connection_);
            connection_ = nullptr;
            throw SqlError("cannot connect to PostgreSQL: " + Trimmed(why), true);
        }
        // Notices (a table that already exists, ...) are not for the server's log.
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
    }

    ~PostgresConnection() override { PQfinish(connection_); }

    Dialect GetDialect() const override { return Dialect::POSTGRESQL; }

    std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) override {
        // Everything is copied out of the result before PQclear, so the rows stay valid after
        // later statements.
        PGresult* result = Run(sql, params);
        std::vector<SqlRow> rows;
        const int count = PQntuples(result);
        const int columns = PQnfields(result);
        rows.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c)
                row.values.push_back(Value(result, r, c));
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    int64_t Execute(std::string_view sql, const SqlParams& params) override {
        PGresult* result = Run(sql, params);
        int64_t changed = 0;
        // libpq gives the count as text, "3" for three rows, and an empty string for a command
        // that has no count; the parse then leaves `changed` at 0.
        const char* tuples = PQcmdTuples(result);
        std::from_chars(tuples, tuples + std::char_traits<char>::length(tuples), changed);
        PQclear(result);
        return changed;
    }

    void ExecuteScript(std::string_view sql) override {
        // PQexec takes several statements in one text, stops at the first that fails and returns
        // only the last result, so one Check covers the whole script.
        PGresult* result = PQexec(connection_, std::string(sql).c_str());
        Check(result);
        PQclear(result);
    }

    void BeginWrite() override { ExecuteScript("BEGIN"); }

  private:
    static std::string Trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }

    PGresult* Run(std::string_view sql, const SqlParams& params) {
        const std::string& name = Prepared(sql, params.size());
        // Sized once, before any pointer is taken: a vector that grew would move its strings and
        // leave the entries of `pointers` dangling.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> pointers(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& v = params[i];
            if (const auto* n = std::get_if<int64_t>(&v)) {
                texts[i] = std::to_string(*n);
            } else if (const auto* d = std::get_if<double>(&v)) {
                // to_chars writes the shortest text that reads back as the same double, at most 24
                // characters, and ignores the locale. It adds no terminating zero, hence the
                // explicit end.
                char buffer[32];
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, *d).ptr;
                texts[i].assign(buffer, end);
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                texts[i] = *s;
            } else {
                // The pointer stays null, which is how libpq is told of NULL; an empty string has
                // a pointer and stays an empty string.
                continue;  // NULL
            }
            pointers[i] = texts[i].c_str();
        }
        // The null lengths and formats mean that parameters are zero-terminated text, and the
        // final 0 asks for text results, which is the form Value parses.
        PGresult* result =
            PQexecPrepared(connection_, name.c_str(), static_cast<int>(params.size()),
                           pointers.data(), nullptr, nullptr, 0);
        Check(result);
        return result;
    }

    // Gives the server-side name of a statement, preparing it the first time its exact text is
    // seen. The returned reference stays valid when the map grows, since an unordered_map does not
    // move its elements.
    const std::string& Prepared(std::string_view sql, size_t parameters) {
        std::string text(sql);
        auto it = statements_.find(text);
        if (it != statements_.end()) return it->second;
        // Names run s1, s2, ... by the map's size. They stay unique because entries are never
        // erased, and a statement that failed to prepare is not entered, so its name is used
        // again.
        std::string name = std::to_string(statements_.size() + 1);
        name.insert(name.begin(), 's');
        // No parameter types are given: the server infers each from where the parameter stands in
        // the statement.
        PGresult* result = PQprepare(connection_, name.c_str(), text.c_str(),
                                     static_cast<int>(parameters), nullptr);
        Check(result);
        PQclear(result);
        return statements_.emplace(std::move(text), std::move(name)).first->second;
    }

    // Throws for a failed result (freed first).
    void Check(PGresult* result) {
        // libpq may return no result at all, for example when it cannot send the command; that
        // counts as a failure, and the message then comes from the connection.
        const ExecStatusType status =
            result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        const char* state =
            result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const std::string code = state != nullptr ? state : "";
        const std::string why =
            Trimmed(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
        // `code` and `why` are copies by now; the fields they came from go with the result.
        PQclear(result);
        // Class 08: the connection; 57P: the server shutting down; 40: a transaction that
        // lost a race (serialization, deadlock) and may simply be run again.
        const bool lost = PQstatus(connection_) != CONNECTION_OK || code.rfind("08", 0) == 0 ||
                          code.rfind("57P", 0) == 0 || code.rfind("40", 0) == 0 ||
                          code == "53300" || code.empty();
        throw SqlError("PostgreSQL: " + why, lost, code == "23505");
    }

    static SqlValue Value(PGresult* result, int r, int c) {
        // Asked first, because PQgetvalue returns an empty string for NULL too.
        if (PQgetisnull(result, r, c)) return std::monostate{};
        const char* text = PQgetvalue(result, r, c);
        const size_t length = static_cast<size_t>(PQgetlength(result, r, c));
        switch (PQftype(result, c)) {
            case INT8_OID:
            case INT4_OID:
            case INT2_OID: {
                int64_t n = 0;
                std::from_chars(text, text + length, n);
                return n;
            }
            case FLOAT4_OID:
            case FLOAT8_OID: {
                double d = 0;
                std::from_chars(text, text + length, d);
                return d;
            }
            default:
                // Column types not listed above arrive as their text; SqlRow's Int and Real can
                // still parse a number from it.
                return std::string(text, length);
        }
    }

    PGconn* connection_ = nullptr;
    // Statement text to prepared name. Prepared statements live on the server only as long as this
    // connection, so the map must not outlast it or be shared.
    std::unordered_map<std::string, std::string> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace stackmate::server::store
