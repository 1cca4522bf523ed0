/*
 * Decides whether a saved agency needs its disqualifications rebuilt and puts it in the queue
 * table; the rebuild itself is not done here. A save asks NeedsRebuild first, then
 * QueueAgencyRebuild, and turns the outcome into text with QueueMessage.
 */
#include "agencies/RebuildQueue.h"

#include "platform/db/Connection.h"

namespace agencies {

namespace {
const QString kQueued = QStringLiteral("SELECT ID FROM Disqualifications_Queue WHERE Table_Name = 'Agencies' AND Table_ID = ?");
} // namespace

bool NeedsRebuild(const RebuildFlags& loaded, const RebuildFlags& now, bool rebuildRequested)
{
    // One differing flag is enough, whether it was set or cleared; a request queues the agency
    // even with no change.
    return rebuildRequested || loaded != now;
}

bool IsAgencyQueued(db::Connection& connection, std::int32_t agencyId)
{
    return !connection.QueryValue(kQueued, {db::Value(agencyId)}).isNull();
}

QueueOutcome QueueAgencyRebuild(db::Connection& connection, std::int32_t agencyId, const QString& user, const QDateTime& now)
{
    // Looks before inserting, so a second save leaves the first row with its user and date
    // untouched.
    if (IsAgencyQueued(connection, agencyId))
        return QueueOutcome::AlreadyQueued;
    connection.Execute(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Created_By, Creation_Date) "
                                      "VALUES ('Agencies', ?, ?, ?)"),
                       {db::Value(agencyId), db::Value(user), db::Value(now)});
    return QueueOutcome::Queued;
}

QString QueueMessage(QueueOutcome outcome)
{
    return outcome == QueueOutcome::Queued
               ? QStringLiteral("The disqualification list for this agency has been queued for rebuilding later.")
               : QStringLiteral("The disqualification list for this agency has already been queued.");
}

} // namespace agencies
