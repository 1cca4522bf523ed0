#include "cases/CaseFacts.h"

#include "core/Connections.h"
#include "core/Session.h"

#include "platform/db/Connection.h"

namespace cases {

namespace {

QString factsSql()
{
    const QString anySchedule = QStringLiteral("CASE WHEN EXISTS (SELECT ID FROM [Work Schedules] WHERE [Case ID] = ? AND %1) "
                                               "THEN 1 ELSE 0 END");
    return QStringLiteral("SELECT ") + anySchedule.arg(QStringLiteral("[When Posted] IS NOT NULL")) + QStringLiteral(", ")
           + anySchedule.arg(QStringLiteral("Completed = ") + core::session().SQLFalse)
           + QStringLiteral(", (SELECT COUNT(*) FROM [Payments Received] WHERE [Case ID] = ?)"
                            ", (SELECT COUNT(*) FROM [Restitution Orders] WHERE [Case ID] = ?), ")
           + core::CasePaidSql(core::BalanceKind::Fee, QStringLiteral("?")) + QStringLiteral(", ")
           + core::CasePaidSql(core::BalanceKind::Restitution, QStringLiteral("?"));
}

} // namespace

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
        if (!t.rows.empty()) {
            const auto& r = t.rows.front();
            facts.postedSchedules = r[0].toInt() != 0;
            facts.uncompletedSchedules = r[1].toInt() != 0;
            facts.payments = r[2].toInt();
            facts.restitutionOrders = r[3].toInt();
            facts.feePaid = r[4].toCurrency();
            facts.restitutionPaid = r[5].toCurrency();
        }
    } catch (const db::DbError&) {
        facts = {};
    }
    core::CloseConnection(connection);
    return facts;
}

} // namespace cases
