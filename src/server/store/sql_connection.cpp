/*
 * Reads a row's values as the type the caller wants, whichever type the database delivered, and
 * undoes transactions without throwing. The getters do not fail: a missing column, NULL or
 * unreadable text gives zero or an empty string, so a caller that must tell NULL apart asks IsNull
 * first.
 */
#include "server/store/sql_connection.h"

#include <charconv>

namespace stackmate::server::store {

bool SqlRow::IsNull(size_t column) const {
    return column >= values.size() || std::holds_alternative<std::monostate>(values[column]);
}

int64_t SqlRow::Int(size_t column) const {
    if (column >= values.size()) return 0;
    const SqlValue& v = values[column];
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    // The fraction is cut off: 3.9 gives 3.
    if (const auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (const auto* s = std::get_if<std::string>(&v)) {
        int64_t out = 0;
        // Leading digits are enough: "12abc" gives 12, "abc" leaves 0.
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

double SqlRow::Real(size_t column) const {
    if (column >= values.size()) return 0;
    const SqlValue& v = values[column];
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&v)) {
        double out = 0;
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

std::string SqlRow::Text(size_t column) const {
    if (column >= values.size()) return {};
    const SqlValue& v = values[column];
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    return {};
}

// Runs in WriteTransaction's destructor, possibly while another SqlError is on its way, so a
// failure here must not escape.
void SqlConnection::Rollback() noexcept {
    try {
        ExecuteScript("ROLLBACK");
    } catch (const SqlError&) {
        // A connection that is gone has rolled back by itself.
    }
}

}  // namespace stackmate::server::store
