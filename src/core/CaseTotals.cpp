/*
 * Builds the SQL for a case's paid amount and balance due, and reads one case's payment sums and
 * work hours. The texts are layered: columnsOf gives the names for a kind, CasePaidSql makes a
 * subquery of them, and both the balance updates and the payment totals embed that subquery, so a
 * change to it reaches them all. The functions that read open their own connection and close it
 * before they return; those that build text touch no database.
 */
#include "core/CaseTotals.h"

#include "core/Connections.h"
#include "core/Session.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MousePointer.h"

namespace core {

namespace {

// The text must hold one "?" for the case ID and name its result TotalPaid. Zero can mean no
// payments or no connection, and the caller cannot tell which.
db::Currency caseSum(const QString& sql, std::int32_t caseId)
{
    ui::WaitCursor wait;
    db::Connection connection;
    if (!OpenConnection(connection, session().MainConnectionString))
        return {};
    db::Recordset rs;
    rs.Open(sql, connection, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {db::Value(caseId)});
    const db::Currency total = rs.Eof() ? db::Currency() : rs[u"TotalPaid"].toCurrency();
    CloseRecordset(rs);
    CloseConnection(connection);
    return total;
}

// Whole hours carried out of the minutes.
void carryMinutes(std::int32_t& hours, std::int32_t& minutes)
{
    // The hours are raised before the minutes are cut down: 3 hours 135 minutes gives 135 / 60 =
    // 2, so 5 hours, then 135 % 60 = 15 minutes.
    if (minutes >= 60) {
        hours += minutes / 60;
        minutes %= 60;
    }
}

// balance and total are columns of Cases, payments is a table and amount a column in it. The names
// carry no brackets; the SQL texts add them.
struct BalanceColumns {
    QLatin1StringView balance, total, payments, amount;
};

BalanceColumns columnsOf(BalanceKind kind)
{
    if (kind == BalanceKind::Fee)
        return {QLatin1StringView("Fee Balance Due"), QLatin1StringView("Total Fee"), QLatin1StringView("Payments Received"),
                QLatin1StringView("Payment Amount")};
    return {QLatin1StringView("Restitution Balance Due"), QLatin1StringView("Total Restitution"),
            QLatin1StringView("Restitution Received"), QLatin1StringView("Amount Received")};
}

} // namespace

// With Cases.ID the subquery follows the row being updated; with "?" the caller binds the ID. SUM
// over no rows is Null, and without COALESCE a case with no payments would get a Null balance.
QString CasePaidSql(BalanceKind kind, const QString& caseId)
{
    const BalanceColumns c = columnsOf(kind);
    return QStringLiteral("COALESCE((SELECT SUM([%1].[%2]) FROM [%1] WHERE [%1].[Case ID] = %3), 0)")
        .arg(c.payments, c.amount, caseId);
}

QString CaseBalanceUpdate(BalanceKind kind, const QString& where, const QString& total)
{
    const BalanceColumns c = columnsOf(kind);
    // A "?" given as the total stands ahead of those in the condition, so its value is bound
    // first.
    QString sql =
        QStringLiteral("UPDATE Cases SET [%1] = %2 - %3")
            .arg(c.balance, total.isEmpty() ? u'[' + c.total + u']' : total, CasePaidSql(kind, QStringLiteral("Cases.ID")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

// The condition must not be empty here, since the text goes on with AND, and one containing OR
// needs its own parentheses. With a total of 100 and 40 paid, a balance of 60 is skipped and one
// of 70 is rewritten.
QString CaseBalanceRefresh(BalanceKind kind, const QString& where)
{
    const BalanceColumns c = columnsOf(kind);
    // a Null on either side is written, as before: the comparison cannot tell
    return CaseBalanceUpdate(kind, where + QStringLiteral(" AND ([%1] <> [%2] - %3 OR [%1] IS NULL OR [%2] IS NULL)")
                                              .arg(c.balance, c.total, CasePaidSql(kind, QStringLiteral("Cases.ID"))));
}

db::Currency GetCasePaymentsTotal(std::int32_t caseId)
{
    return caseSum(
        QStringLiteral("SELECT ") + CasePaidSql(BalanceKind::Fee, QStringLiteral("?")) + QStringLiteral(" as TotalPaid"), caseId);
}

db::Currency GetCaseRestitutionTotal(std::int32_t caseId)
{
    return caseSum(QStringLiteral("SELECT ") + CasePaidSql(BalanceKind::Restitution, QStringLiteral("?"))
                       + QStringLiteral(" as TotalPaid"),
                   caseId);
}

// The values must keep the order of the markers: two for completed, two for open, then the case
// and the schedule left out.
db::ReadAheadStatement CaseHoursTotalRead(std::int32_t caseId, std::int32_t leaveOutId)
{
    // both pairs of sums in one read; a schedule whose Completed is Null counts in neither
    return {QStringLiteral("SELECT SUM(CASE WHEN Completed = ? THEN [Total Hours] END) AS CompletedHours, "
                           "SUM(CASE WHEN Completed = ? THEN [Total_Minutes] END) AS CompletedMinutes, "
                           "SUM(CASE WHEN Completed = ? THEN [Total Hours] END) AS OpenHours, "
                           "SUM(CASE WHEN Completed = ? THEN [Total_Minutes] END) AS OpenMinutes "
                           "FROM [Work Schedules] WHERE [Case ID] = ? AND [ID] <> ?"),
            {db::Value(true), db::Value(true), db::Value(false), db::Value(false), db::Value(caseId), db::Value(leaveOutId)}};
}

void GetCaseHoursTotal(std::int32_t caseId, std::int32_t leaveOutId, std::int32_t& completedHours, std::int32_t& completedMinutes,
                       std::int32_t& openHours, std::int32_t& openMinutes)
{
    // Set before connecting, so the early return still leaves the caller defined values.
    completedHours = completedMinutes = openHours = openMinutes = 0;
    ui::WaitCursor wait;
    db::Connection connection;
    if (!OpenConnection(connection, session().MainConnectionString))
        return;
    const db::ReadAheadStatement read = CaseHoursTotalRead(caseId, leaveOutId);
    db::Recordset rs;
    rs.Open(read.sql, connection, db::CursorType::ForwardOnly, db::LockType::ReadOnly, read.params);
    if (!rs.Eof()) {
        completedHours = rs[u"CompletedHours"].toInt();
        completedMinutes = rs[u"CompletedMinutes"].toInt();
        openHours = rs[u"OpenHours"].toInt();
        openMinutes = rs[u"OpenMinutes"].toInt();
    }
    CloseRecordset(rs);
    CloseConnection(connection);
    // Carried after summing: two schedules of 1 hour 40 minutes read as 2 hours 80 and become 3
    // hours 20.
    carryMinutes(completedHours, completedMinutes);
    carryMinutes(openHours, openMinutes);
}

} // namespace core
