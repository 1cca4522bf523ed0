#include "cases/CaseFacts.h"

#include "core/Connections.h"
#include "core/Session.h"

#include "platform/db/Connection.h"

namespace cases {

CaseFacts ReadCaseFacts(int caseId)
{
    CaseFacts facts;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return facts;
    const db::Params id{db::Value(caseId)};
    try {
        facts.postedSchedules =
            !connection.QueryValue(QStringLiteral("SELECT TOP 1 ID FROM [Work Schedules] WHERE [Case ID] = ? AND [When Posted] IS NOT NULL"), id)
                 .isNull();
        facts.uncompletedSchedules =
            !connection
                 .QueryValue(QStringLiteral("SELECT TOP 1 ID FROM [Work Schedules] WHERE [Case ID] = ? AND Completed = ")
                                 + core::session().SQLFalse,
                             id)
                 .isNull();
        facts.payments = connection.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Payments Received] WHERE [Case ID] = ?"), id).toInt();
        facts.restitutionOrders =
            connection.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Restitution Orders] WHERE [Case ID] = ?"), id).toInt();
    } catch (const db::DbError&) {
    }
    core::CloseConnection(connection);
    return facts;
}

} // namespace cases
