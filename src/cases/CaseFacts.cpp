/*
 * Reads what the window needs to know of a case's schedules, payments and restitution orders as
 * one row of one statement. CaseFactsRead pairs the cached text with its parameters, so a caller
 * can send it ahead, and ReadCaseFacts runs the same statement on a connection of its own. The
 * column aliases in the text and the names looked up in the row have to stay the same.
 */
#include "cases/CaseFacts.h"

#include "core/Connections.h"
#include "core/Session.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <optional>

namespace cases {

namespace {

QString makeFactsSql()
{
    // %1 takes the condition, and the CASE turns the answer into 1 or 0 for toInt. With three
    // schedules, one posted and all completed, the two columns are 1 and 0.
    const QString anySchedule = QStringLiteral("CASE WHEN EXISTS (SELECT ID FROM [Work Schedules] WHERE [Case ID] = ? AND %1) "
                                               "THEN 1 ELSE 0 END");
    return QStringLiteral("SELECT ") + anySchedule.arg(QStringLiteral("[When Posted] IS NOT NULL"))
           + QStringLiteral(" AS Posted_Schedules, ") + anySchedule.arg(QStringLiteral("Completed = ") + core::session().SQLFalse)
           + QStringLiteral(" AS Uncompleted_Schedules, (SELECT COUNT(*) FROM [Payments Received] WHERE [Case ID] = ?) AS "
                            "Payments, (SELECT COUNT(*) FROM [Restitution Orders] WHERE [Case ID] = ?) AS Restitution_Orders, ")
           + core::CasePaidSql(core::BalanceKind::Fee, QStringLiteral("?")) + QStringLiteral(" AS Fee_Paid, ")
           + core::CasePaidSql(core::BalanceKind::Restitution, QStringLiteral("?")) + QStringLiteral(" AS Restitution_Paid");
}

// The text, made again only when the session's false changes.
const QString& factsSql()
{
    struct Made {
        QString sqlFalse, sql;
    };
    // Each thread keeps its own text, so no lock is needed.
    thread_local std::optional<Made> made;
    if (!made || made->sqlFalse != core::session().SQLFalse)
        made = Made{core::session().SQLFalse, makeFactsSql()};
    return made->sql;
}

} // namespace

// The six values, all the case ID, fill the placeholders: four written out in makeFactsSql and one
// in each CasePaidSql. Another sub-select on the case needs the count raised.
db::ReadAheadStatement CaseFactsRead(int caseId) { return {factsSql(), db::Params(6, db::Value(caseId))}; }

CaseFacts ReadCaseFacts(int caseId)
{
    CaseFacts facts;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return facts;
    try {
        const db::ReadAheadStatement read = CaseFactsRead(caseId);
        const db::ResultTable t = connection.Query(read.sql, read.params);
        if (const auto r = db::FirstNamedRow(t)) {
            facts.postedSchedules = (*r)[u"Posted_Schedules"].toInt() != 0;
            facts.uncompletedSchedules = (*r)[u"Uncompleted_Schedules"].toInt() != 0;
            facts.payments = (*r)[u"Payments"].toInt();
            facts.restitutionOrders = (*r)[u"Restitution_Orders"].toInt();
            facts.feePaid = (*r)[u"Fee_Paid"].toCurrency();
            facts.restitutionPaid = (*r)[u"Restitution_Paid"].toCurrency();
        }
    } catch (const db::DbError&) {
        // Drops what was already taken from the row, so that a failure halfway cannot leave, say,
        // a payment count beside missing paid amounts.
        facts = {};
    }
    core::CloseConnection(connection);
    return facts;
}

} // namespace cases
