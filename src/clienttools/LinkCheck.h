#pragma once
// The client-case link check: every client should have a case, every case's
// client should exist, and every fee payment and work schedule should point
// to an existing case of the same client. Each finding is one line of the
// plain-text log "discrepancy.log" (in the data folder's "Logs"); nothing in
// the database changes.
#include <QString>

#include <functional>

namespace db {
class Connection;
}

namespace clienttools {

// The log's full path: the data folder's "Logs" folder.
QString DiscrepancyLogPath();

struct LinkCheckHooks {
    // A pass (1 clients, 2 cases, 3 payments, 4 work schedules) whose table
    // has rows begins, with their number.
    std::function<void(int pass, qint64 total)> started;
    // Rows checked so far in the pass; called a few times a second at most
    // (and once at the pass's end), when the window may process its input.
    std::function<void(int pass, qint64 done)> progress;
    // True once the person asked to stop: no further row is checked.
    std::function<bool()> stopRequested;
    // Rows read per page (SQLite) or per batch of a streamed read (a server).
    int pageRows = 2000;
};

struct LinkCheckResult {
    bool logCreated = false; // false: the log could not be created and nothing ran
    int discrepancies = 0; // finding lines written
    bool cancelled = false; // the last line says "Cancelled by User at: "
};

// Runs the four passes on `connection`, writing the log at `logPath`
// (replacing an older one; deleted again when nothing was found). Throws
// db::DbError when a read fails (the log then ends where it stopped).
LinkCheckResult VerifyClientCaseLinks(db::Connection& connection, const QString& logPath, const LinkCheckHooks& hooks);

} // namespace clienttools
