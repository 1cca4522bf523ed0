/*
 * Hands out schedule numbers within a case so that two writers cannot end up with the same one.
 * NumberSchedule is the core: it takes the lock, picks the number, lets the callback write the row
 * and commits. The lock has to span both the choice and the write, because a number counts as used
 * once its row exists.
 */
#include "scheduling/Occurrences.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"

namespace scheduling {

namespace {

// Locked together with the case ID, so numberings of different cases do not share a key.
const QString kNumberingLock = QStringLiteral("Work Schedules Occurance");

} // namespace

int GetNextSequence(db::Connection& connection, qint32 caseId)
{
    // MAX gives Null for no rows or for empty numbers alone. Gaps are not filled: 1, 2 and 5 give
    // 6.
    const db::Value highest = connection.QueryValue(
        QStringLiteral("SELECT MAX(Occurance) FROM [Work Schedules] WHERE [Case ID] = ?"), {db::Value(caseId)});
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

// Takes no lock, so the number is not reserved and may be in use by the time a row is written.
int GetNextSequence(qint32 caseId)
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return 0;
    const int next = GetNextSequence(c, caseId);
    core::CloseConnection(c);
    return next;
}

bool IsOccurrenceTaken(db::Connection& connection, qint32 scheduleId, qint32 caseId, int occurrence)
{
    return !connection
                .Query(
                    QStringLiteral("SELECT TOP 1 ID FROM [Work Schedules] WHERE [Case ID] = ? AND [Occurance] = ? AND [ID] <> ?"),
                    {db::Value(caseId), db::Value(occurrence), db::Value(scheduleId)})
                .rows.empty();
}

int NumberSchedule(db::Connection& connection, qint32 caseId, qint32 scheduleId, Numbering how, std::optional<int> typed,
                   const std::function<void(db::Connection&, int)>& write)
{
    const bool own = !connection.InTransaction();
    if (own)
        connection.BeginTransaction(); // SQLite: the write lock before the read
    try {
        connection.LockInTransaction(kNumberingLock, caseId);
        // With 3 typed, another schedule holding 3 and 5 the highest, the row gets 6. The test of
        // typed comes before it is dereferenced.
        const bool keep =
            how == Numbering::KeepUnlessTaken && typed && !IsOccurrenceTaken(connection, scheduleId, caseId, *typed);
        const int number = keep ? *typed : GetNextSequence(connection, caseId);
        write(connection, number);
        if (own)
            connection.CommitTransaction();
        return number;
    } catch (...) {
        // A transaction opened by the caller is left for the caller to roll back; the exception
        // passes on either way.
        if (own && connection.InTransaction())
            connection.RollbackTransaction();
        throw;
    }
}

qint32 AddScheduleRow(db::Connection& connection, qint32 caseId, int& occurrence)
{
    qint32 id = 0;
    occurrence = NumberSchedule(connection, caseId, 0, Numbering::Next, std::nullopt, [&](db::Connection& c, int number) {
        occurrence = number;
        c.Execute(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Agency ID], Occurance, [Total Hours], Total_Minutes, "
                                 "Time_Assigned, Time_Completed) VALUES (?, 0, ?, 0, 0, 0, 0)"),
                  {db::Value(caseId), db::Value(number)});
        id = qint32(c.LastInsertId());
    });
    return id;
}

} // namespace scheduling
