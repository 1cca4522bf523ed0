#include "scheduling/ScheduleUnpost.h"

#include "core/DateEntry.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace scheduling {

SummaryHours Subtract(SummaryHours from, qint64 hours, qint64 minutes)
{
    from.hours -= hours;
    from.minutes -= minutes;
    if (from.minutes < 0) {
        from.hours -= 1;
        from.minutes += 60;
    }
    return from;
}

std::optional<int> SummaryYear(const QString& endingText, const QString& startingText)
{
    const std::optional<QDate> d = core::ParseDateEntry(endingText.isEmpty() ? startingText : endingText);
    return d ? std::optional<int>(d->year()) : std::nullopt;
}

QString RefusalText(UnpostRefusal refusal)
{
    QString first;
    switch (refusal) {
    case UnpostRefusal::None:
        return QString();
    case UnpostRefusal::CaseMissing:
        first = QStringLiteral("Unable to retreive case record for schedule. Cannot unpost.");
        break;
    case UnpostRefusal::SummaryMissing:
        first = QStringLiteral("Got an unexpected EOF on agency summary record for schedule. Cannot unpost.");
        break;
    case UnpostRefusal::SummaryLocked:
        first = QStringLiteral("Unable to lock agency summary record of schedule. Cannot unpost.");
        break;
    }
    return first + QStringLiteral("\nUse Administration Posting to clear and repost work schedules.");
}

SummaryLookup FindScheduleSummary(db::Connection& connection, qint32 caseId, qint32 agencyId, int year)
{
    // the case's type and the first summary row of that type, in one read
    // (a case without a type looks for the rows of the empty type after it)
    const db::ResultTable cases = connection.Query(
        QStringLiteral("SELECT c.[Case Type], (SELECT MIN(s.ID) FROM [Agency Hours Summary] s WHERE s.[Agency ID] = ? AND "
                       "s.[Year] = ? AND s.[Type] = c.[Case Type]) FROM Cases c WHERE c.[ID] = ?"),
        {db::Value(agencyId), db::Value(year), db::Value(caseId)});
    if (cases.rows.empty())
        return {UnpostRefusal::CaseMissing, 0};
    db::Value summary = cases.rows[0][1];
    if (cases.rows[0][0].isNull())
        summary = connection.QueryValue(
            QStringLiteral("SELECT MIN(ID) FROM [Agency Hours Summary] WHERE [Agency ID] = ? AND [Year] = ? AND [Type] = ?"),
            {db::Value(agencyId), db::Value(year), db::Value(QString())});
    if (summary.isNull())
        return {UnpostRefusal::SummaryMissing, 0};
    return {UnpostRefusal::None, summary.toLong()};
}

void TakeOutOfSummary(db::Connection& connection, qint64 summaryId, qint64 hours, qint64 minutes)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Agency Hours Summary] WHERE [ID] = ?"), connection, db::CursorType::Keyset,
            db::LockType::Optimistic, {db::Value(summaryId)});
    if (rs.Eof())
        throw db::DbError(db::err::Command, QStringLiteral("The agency summary record is no longer on file."));
    const SummaryHours assigned =
        Subtract({rs.value(u"Hours Assigned").toLong(), rs.value(u"Minutes_Assigned").toLong()}, hours, minutes);
    const SummaryHours completed =
        Subtract({rs.value(u"Hours Completed").toLong(), rs.value(u"Minutes_Completed").toLong()}, hours, minutes);
    rs[u"Hours Assigned"] = db::Value(assigned.hours);
    rs[u"Minutes_Assigned"] = db::Value(assigned.minutes);
    rs[u"Time_Assigned"] = db::Value(double(assigned.time()));
    rs[u"Hours Completed"] = db::Value(completed.hours);
    rs[u"Minutes_Completed"] = db::Value(completed.minutes);
    rs[u"Time_Completed"] = db::Value(double(completed.time()));
    rs.Update();
    rs.Close();
}

} // namespace scheduling
