/*
 * Finds the summary row a posted schedule was counted in and subtracts the schedule from it.
 * SummaryYear supplies the year for FindScheduleSummary, whose answer is either a row ID for
 * TakeOutOfSummary or a refusal that RefusalText puts into words. The lookup only reads; the one
 * write is a single UPDATE, and the caller supplies the connection and the transaction around it.
 */
#include "scheduling/ScheduleUnpost.h"

#include "core/DateEntry.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <array>

namespace scheduling {

std::optional<int> SummaryYear(const QString& endingText, const QString& startingText)
{
    // The ending date decides when it is filled in: a schedule running from December into January
    // belongs to January's year.
    const std::optional<QDate> d = core::ParseDateEntry(endingText.isEmpty() ? startingText : endingText);
    return d ? std::optional<int>(d->year()) : std::nullopt;
}

QString RefusalText(UnpostRefusal refusal)
{
    QString first;
    switch (refusal) {
    case UnpostRefusal::None:
        // Returns at once, so that the advice about posting is not added to an empty message.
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
                       "s.[Year] = ? AND s.[Type] = c.[Case Type]) AS [Summary ID] FROM Cases c WHERE c.[ID] = ?"),
        {db::Value(agencyId), db::Value(year), db::Value(caseId)});
    const auto found = db::FirstNamedRow(cases);
    if (!found)
        return {UnpostRefusal::CaseMissing, 0};
    db::Value summary = (*found)[u"Summary ID"];
    // In SQL a Null type equals nothing, so the subquery above cannot match and the empty type
    // needs its own lookup.
    if ((*found)[u"Case Type"].isNull())
        summary = connection.QueryValue(
            QStringLiteral("SELECT MIN(ID) FROM [Agency Hours Summary] WHERE [Agency ID] = ? AND [Year] = ? AND [Type] = ?"),
            {db::Value(agencyId), db::Value(year), db::Value(QString())});
    if (summary.isNull())
        return {UnpostRefusal::SummaryMissing, 0};
    return {UnpostRefusal::None, summary.toLong()};
}

// Taking 2:30 out of 10:15 borrows an hour, as 15 < 30: the hours become 10 - 2 - 1 = 7, the
// minutes 15 - 30 + 60 = 45 and the time 7.75.
void TakeOutOfSummary(db::Connection& connection, qint64 summaryId, qint64 hours, qint64 minutes)
{
    QString sql = QStringLiteral("UPDATE [Agency Hours Summary] SET ");
    db::Params params;
    for (const auto& [hoursColumn, minutesColumn, timeColumn] :
         {std::array<const char*, 3>{"Hours Assigned", "Minutes_Assigned", "Time_Assigned"},
          std::array<const char*, 3>{"Hours Completed", "Minutes_Completed", "Time_Completed"}}) {
        const QString h = QStringLiteral("COALESCE([%1], 0)").arg(QLatin1String(hoursColumn));
        const QString m = QStringLiteral("COALESCE([%1], 0)").arg(QLatin1String(minutesColumn));
        const QString borrow = QStringLiteral("CASE WHEN %1 < ? THEN 1 ELSE 0 END").arg(m);
        const QString hoursLeft = QStringLiteral("%1 - ? - %2").arg(h, borrow);
        const QString minutesLeft = QStringLiteral("%1 - ? + 60 * %2").arg(m, borrow);
        if (params.size())
            sql += QStringLiteral(", ");
        // Standard SQL evaluates the right sides of SET on the row's old values, so the time
        // repeats both expressions instead of naming the new columns.
        sql +=
            QStringLiteral("[%1] = %2, [%3] = %4, [%5] = (%2) + (%4) / 60.0")
                .arg(QLatin1String(hoursColumn), hoursLeft, QLatin1String(minutesColumn), minutesLeft, QLatin1String(timeColumn));
        // The parameters follow the question marks from left to right: the hours expression takes
        // hours and minutes, the minutes expression takes minutes twice. Each expression appears
        // twice, which makes eight for each side; changing an expression means changing this list.
        for (int twice = 0; twice < 2; ++twice) // the new hours and minutes, then the time from them
            params.insert(params.end(), {db::Value(hours), db::Value(minutes), db::Value(minutes), db::Value(minutes)});
    }
    sql += QStringLiteral(" WHERE [ID] = ?");
    params.push_back(db::Value(summaryId));
    // No row updated means the summary row has gone. The throw stops Unpost's callback before it
    // clears the stamps.
    if (connection.Execute(sql, params) == 0)
        throw db::DbError(db::err::Command, QStringLiteral("The agency summary record is no longer on file."));
}

} // namespace scheduling
