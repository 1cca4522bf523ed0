#pragma once
// Opening and closing connections and recordsets, running SQL texts: the
// lowest layer of the data-access helpers. A database operation opens its own
// connection from one of the shared connection strings, works and closes it.
#include "platform/db/Value.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace db {
class Connection;
class Recordset;
struct ConnectionInfo;
}

namespace core {

// The locate dialog for a database file that cannot be found, registered at
// start-up: given the bare file name ("CV.MDB"), it lets the person point to
// the data folder and rebuilds the shared connection strings; true when it
// did, false when it was cancelled.
using MissingDatabaseHandler = std::function<bool(const QString& fileName)>;
void setMissingDatabaseHandler(MissingDatabaseHandler handler);

// Opens the connection (exclusive use when asked). Busy and time-out failures
// are tried six times in all, 250 ms apart, before "Timeout error ..." is
// shown; a missing database file goes through the locate dialog and is tried
// again; a few errors fail silently; any other shows "Unknown error #...".
// The connection string is read again on every attempt, so pass the shared
// variable itself (session().MainConnectionString). True when open.
bool OpenConnection(db::Connection& connection, const QString& connectionString, bool exclusive = false);
// The same for a database named by its values, each passed to the engine as
// it stands (a logon test with typed values): no connection string is built
// from them, so nothing typed can add or change a setting.
bool OpenConnection(db::Connection& connection, const db::ConnectionInfo& info);

// Closes the connection (ending its recordsets); harmless when it is not open.
void CloseConnection(db::Connection& connection);
// Closes the recordset; harmless when it is not open.
void CloseRecordset(db::Recordset& recordset);

// Runs a statement; 0 on success, else the error number. A command time-out
// is tried once more. Shows nothing.
std::int32_t ExecuteSQL(db::Connection& connection, const QString& sql, const db::Params& params = {});

// Kept for the callers' order of steps: the data layer's writes are visible
// to every connection at once, so there is nothing to refresh.
void RefreshJetCache(db::Connection& connection, bool isAccess);

// The native error of the last failure that the helpers met on this
// connection (0 when none); forgets it.
std::int32_t GetConnectionNativeError(db::Connection& connection);

// The helpers record a connection's failures here for GetConnectionNativeError.
void noteConnectionError(const db::Connection& connection, std::int32_t nativeError);

} // namespace core
