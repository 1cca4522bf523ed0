#pragma once
// The reception waiting list as the main window reads it: the entries of
// Waiting_List in check-in order, all of them or those waiting for one user
// or for nobody; and a processed entry put back as it was.
#include "core/RowRemoval.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace mainwindow {

struct WaitingEntry {
    qint64 id = 0;
    QString firstName;
    QString lastName;
    QString purpose;
    QString extraInfo;
    QString waitingFor;
    QString clientId;  // the number as text; empty when Null
    QDateTime checkIn; // invalid when Null

    bool operator==(const WaitingEntry&) const = default;
};

// The texts of the grid's message row.
inline constexpr char kPostingInProgressText[] = "Unavailable - Posting in Progress";
inline constexpr char kLostConnectionText[] = "Lost Connection";
inline constexpr char kWaitingListEmptyText[] = "Waiting List Empty";

// Removing an entry: after "Are you sure you want to remove the waiting list
// entry?" it is read again and deleted; one open elsewhere is waited for
// ("Could not remove waiting list entry. Remove cancelled." when given up).
core::RemoveSteps WaitingEntryRemovalSteps();

// The query; with mineOnly it takes the user name as its one parameter.
QString waitingListQuery(bool mineOnly);

// Reads the list on an open connection (one query). Throws db::DbError.
std::vector<WaitingEntry> readWaitingList(db::Connection& connection, bool mineOnly, const QString& userName);

// An entry's row as stored (every column); no row when it is gone. Throws
// db::DbError.
db::ResultTable readEntryRow(db::Connection& connection, qint64 id);
// Writes a row read by readEntryRow back into Waiting_List, under its own ID
// (a new one should that be taken), in one short transaction; answers the
// ID it has now. Throws db::DbError.
qint64 restoreEntryRow(db::Connection& connection, const db::ResultTable& entry);

} // namespace mainwindow
