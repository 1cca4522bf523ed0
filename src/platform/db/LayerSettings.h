#pragma once
// Settings of the data layer itself (in the application context).
#include "platform/db/Value.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace db {

struct ConnectionInfo;

struct LayerSettings {
    QString computerName;          // shown in the roster; the host name by default
    QString applicationName = QStringLiteral("Corvane");
    int commandTimeoutSeconds = 18;
    // A wait for a lock ends this soon in "busy" (SQLite's busy wait,
    // PostgreSQL's lock wait); 0: at (just before) the command time-out.
    int busyTimeoutMs = 0;
    int holdTablesWaitMs = 2000;   // Connection::HoldTablesOf's wait for a table (PostgreSQL)
    int poolSizePerDatabase = 8; // idle connections kept (a detail window and its lists hold several)

    // How long a SQLite reader or writer waits for a busy file.
    int busyWaitMs() const { return busyTimeoutMs > 0 ? busyTimeoutMs : std::max(commandTimeoutSeconds, 1) * 1000; }
};

LayerSettings& layerSettings();

// What the layer has sent to servers (in the application context): each
// exchange that waits for the server's answer counts one round trip.
struct LayerCounters {
    quint64 roundTrips = 0;
    quint64 sessionsOpened = 0;
    // Reads sent ahead (Connection::ReadAhead), and those a reader took.
    quint64 readsSentAhead = 0;
    quint64 readsTakenAhead = 0;
    // Savepoints sent to a server (each a subtransaction of its own there).
    quint64 savepoints = 0;
    // When set, sees each statement a caller hands an engine (its SQL as the
    // engine runs it, its values, the database): benchmarks run an
    // operation's statements again on the raw engines.
    std::function<void(const ConnectionInfo& database, const QString& sql, const Params& values)> statementRun;
};

LayerCounters& layerCounters();

} // namespace db
