#pragma once

#include "server/store/sql_connection.h"

namespace stackmate::server::store {

// The newest version of the schema this program knows.
int LatestSchemaVersion();
// Brings the database's schema to the latest version, one migration a transaction, each
// applied once (the versions applied are in schema_migrations). Two servers starting at once
// on one PostgreSQL take turns. Refuses (SqlError) a database newer than this program.
void Migrate(SqlConnection& connection);

}  // namespace stackmate::server::store
