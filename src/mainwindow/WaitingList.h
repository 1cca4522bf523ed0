#pragma once
// The reception waiting list as the main window reads it: the entries of
// Waiting_List in check-in order, all of them or those waiting for one user
// or for nobody.
#include <QDateTime>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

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

// The query; with mineOnly it takes the user name as its one parameter.
QString waitingListQuery(bool mineOnly);

// Reads the list on an open connection (one query). Throws db::DbError.
std::vector<WaitingEntry> readWaitingList(db::Connection& connection, bool mineOnly, const QString& userName);

} // namespace mainwindow
