/*
 * Creates a completed schedule that continues a case's latest one. The defaults are read inside
 * the callback that NumberSchedule runs, so reading, numbering and inserting share one transaction
 * and one lock. Another numbering of the same case therefore cannot slip in between the row copied
 * from and the row written.
 */
#include "scheduling/FollowOnSchedule.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "scheduling/Occurrences.h"

namespace scheduling {

FollowOnDefaults GetLastScheduleDefaults(db::Connection& connection, qint32 caseId)
{
    FollowOnDefaults d;
    const QString latestSql =
        QStringLiteral("SELECT TOP 1 Occurance, [Agency ID], Supervisor, Date_Completed FROM [Work Schedules] "
                       "WHERE [Case ID] = ? AND Occurance IS NOT NULL ORDER BY Occurance DESC, ID");
    const QString clientSql = QStringLiteral("SELECT [People ID] FROM Cases WHERE [ID] = ?");
    // The texts and values are the same as in the two reads below; change them together.
    connection.ReadAhead({{latestSql, {db::Value(caseId)}}, {clientSql, {db::Value(caseId)}}}); // one exchange for both
    const db::ResultTable latest = connection.Query(latestSql, {db::Value(caseId)});
    if (const auto row = db::FirstNamedRow(latest)) {
        d.nextOccurrence = (*row)[u"Occurance"].toInt() + 1;
        d.agencyId = (*row)[u"Agency ID"].toInt();
        d.supervisor = (*row)[u"Supervisor"].toString();
        if (const db::Value& completed = (*row)[u"Date_Completed"]; !completed.isNull())
            d.lastCompleted = completed.toDateTime();
    }
    d.clientId = connection.QueryValue(clientSql, {db::Value(caseId)}).toInt();
    return d;
}

qint32 AddFollowOnSchedule(db::Connection& connection, qint32 caseId, FollowOnDefaults& used)
{
    qint32 id = 0;
    // The 0 and the missing typed number have no effect here, since Numbering::Next looks at
    // neither.
    NumberSchedule(connection, caseId, 0, Numbering::Next, std::nullopt, [&](db::Connection& c, int number) {
        used = GetLastScheduleDefaults(c, caseId);
        // The number handed in is the one the row gets, so the caller is told that one.
        used.nextOccurrence = number;
        // A completion on 3 March at 14:30 gives 4 March 14:30 to 11 March 14:30.
        const db::Value starting = used.lastCompleted ? db::Value(used.lastCompleted->addDays(1)) : db::Value();
        const db::Value ending = used.lastCompleted ? db::Value(used.lastCompleted->addDays(8)) : db::Value();
        c.Execute(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], Occurance, [Agency ID], Supervisor, [Date Starting], "
                                 "[Date Ending], [Client ID], [Project ID], [Starting Time], [Ending Time], Time_Assigned, "
                                 "Time_Completed, [Total Hours], Total_Minutes, Completed) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 0, NULL, NULL, 0, 0, 0, 0, TRUE)"),
                  {db::Value(caseId), db::Value(number), db::Value(used.agencyId), db::Value(used.supervisor), starting, ending,
                   db::Value(used.clientId)});
        // Read straight after the insert on the same connection, before another insert could
        // change it.
        id = qint32(c.LastInsertId());
    });
    return id;
}

} // namespace scheduling
