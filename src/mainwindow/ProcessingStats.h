#pragma once
// The processing statistics of the waiting list (Clients_Processed_Stats):
// one row per processed entry, and the daily purge of old rows.
#include <QDateTime>
#include <QString>

namespace mainwindow {

struct ProcessedEntry {
    int clientId = 0;
    QDateTime checkIn; // invalid when the entry had none
    QString purpose;
    QString extraInfo;
};

// Adds the statistics row of an entry processed now by this user at this
// workstation, with the seconds it waited; answers its ID, 0 when it was not
// written (the write helpers have told the user).
qint64 AddProcessingStatsRow(const ProcessedEntry& entry);
// Removes that row again (the entry went back on the list); errors are told.
void RemoveProcessingStatsRow(qint64 id);

// When the settings record keeps Days_Of_Stat_History days and no purge has
// run today, offers to delete the older rows ("There are n records to purge.
// Purge them now? ") and, once they are deleted, records today as the day of
// the last purge.
void PurgeProcessingStats();

} // namespace mainwindow
