/*
 * Keeps a history of how long clients waited, one row for each processed entry, and trims it by
 * age. Adding returns the new row's ID, or 0 when nothing was written, and removal takes that ID
 * and ignores 0, so a caller can pass the result on untested. Purging goes by the retention days
 * and last purge date in the Parameters row with ID 1. Each function opens and closes its own
 * connection, so no state is kept between calls.
 */
#include "mainwindow/ProcessingStats.h"

#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "mainwindow/ErrorMessage.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace mainwindow {

namespace {

// Drops the milliseconds, so that the waiting time agrees with the stored times: 10:00:00.900 to
// 10:05:30.200 gives 330 seconds, where the raw values would give 329.
QDateTime toTheSecond(QDateTime t)
{
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

} // namespace

qint64 AddProcessingStatsRow(const ProcessedEntry& entry)
{
    const core::Session& s = core::session();
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return 0;
    qint64 written = 0;
    try {
        db::Recordset rs;
        // No row is meant to match; the empty keyset is opened only to add to.
        rs.Open(QStringLiteral("SELECT * FROM Clients_Processed_Stats WHERE ID = -1"), connection,
                db::CursorType::Keyset, db::LockType::Pessimistic);
        if (core::AdoAutoAddRS(rs)) {
            rs[u"Client_ID"] = db::Value(entry.clientId);
            rs[u"Check_In_Time"] = entry.checkIn.isValid() ? db::Value(toTheSecond(entry.checkIn)) : db::Value();
            rs[u"Start_Time"] = db::Value(toTheSecond(platform::clock().now()));
            // from the two values as the row holds them
            const db::Value in = rs[u"Check_In_Time"].value();
            const db::Value start = rs[u"Start_Time"].value();
            // Without a check-in time there is no wait to measure, so the field is Null rather
            // than 0.
            rs[u"Seconds_Waiting"] =
                in.isNull() ? db::Value() : db::Value(in.toDateTime().secsTo(start.toDateTime()));
            rs[u"Workstation_Name"] = db::Value(s.CurrentWorkstationName);
            rs[u"Employee_Name"] = db::Value(s.CurrentUserName);
            rs[u"Purpose"] = db::Value(entry.purpose);
            rs[u"Extra_Info"] = db::Value(entry.extraInfo);
            // The ID counts only once the row has been written.
            if (core::UpdateRecord(rs, false))
                written = rs.value(u"ID").toLong();
        }
        core::CloseRecordset(rs);
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    }
    core::CloseConnection(connection);
    return written;
}

void RemoveProcessingStatsRow(qint64 id)
{
    if (id <= 0)
        return;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return;
    core::ExecuteSQL(connection, QStringLiteral("DELETE FROM Clients_Processed_Stats WHERE ID = ?"), {db::Value(id)});
    core::CloseConnection(connection);
}

void PurgeProcessingStats()
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Parameters] WHERE ID = 1"), connection, db::CursorType::Keyset,
                db::LockType::Pessimistic);
        const QDate today = platform::clock().now().date();
        if (!rs.Eof()) {
            const int days = rs[u"Days_Of_Stat_History"].toInt();
            const db::Value last = rs[u"Date_Stats_Last_Purged"].value();
            // A purge that already ran today is not repeated, and a zero or negative day count
            // turns purging off.
            if (days > 0 && (last.isNull() || last.toDate() != today)) {
                // With 30 days on 10 March 2024 the cutoff is 9 February 2024 at midnight; rows
                // from that moment on stay, and so do rows with a Null check-in time, which no
                // comparison matches.
                const db::Params cutoff{db::Value(QDateTime(today.addDays(-days), QTime(0, 0)))};
                const qint64 n = connection
                                     .QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients_Processed_Stats "
                                                                "WHERE Check_In_Time < ?"),
                                                 cutoff)
                                     .toLong();
                if (n > 0
                    && ui::MsgBox(QStringLiteral("There are ") + QString::number(n)
                                      + QStringLiteral(" records to purge. Purge them now? "),
                                  ui::vbYesNo)
                        == ui::vbYes) {
                    // one statement in one short transaction: all of them or none
                    connection.BeginTransaction();
                    try {
                        connection.Execute(
                            QStringLiteral("DELETE FROM Clients_Processed_Stats WHERE Check_In_Time < ?"), cutoff);
                        connection.CommitTransaction();
                    } catch (...) {
                        // Rethrowing lets the outer handler show a DbError, and it also skips the
                        // date stamp below.
                        connection.RollbackTransaction();
                        throw;
                    }
                    // Set only after a committed purge, so after a No or a zero count the next
                    // call looks again.
                    rs[u"Date_Stats_Last_Purged"] = db::Value(today);
                    core::UpdateRecord(rs, false);
                }
            }
        }
        core::CloseRecordset(rs);
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    }
    core::CloseConnection(connection);
}

} // namespace mainwindow
