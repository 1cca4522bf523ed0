#include "clients/ClientFacts.h"

#include "core/Session.h"
#include "platform/db/Connection.h"

namespace clients {

db::ReadAheadStatement AlcoholRelatedOffensesRead(int clientId)
{
    const QString yes = core::session().SQLTrue;
    const db::Value id(clientId);
    // the cases and the criminal history in one read
    return {QStringLiteral("SELECT (SELECT COUNT(*) FROM Cases LEFT JOIN [Court Charges] ON "
                           "Cases.[Court Charge] = [Court Charges].ID WHERE Cases.[People ID] = ? "
                           "AND [Court Charges].Alcohol_Related = ")
                + yes
                + QStringLiteral(") + (SELECT COUNT(*) FROM [Client Criminal History] LEFT JOIN [Court Charges] ON "
                                 "[Client Criminal History].[Court Charge ID] = [Court Charges].ID WHERE "
                                 "[Client Criminal History].[Client ID] = ? AND [Court Charges].Alcohol_Related = ")
                + yes + u')',
            {id, id}};
}

int AlcoholRelatedOffenses(db::Connection& connection, int clientId)
{
    const db::ReadAheadStatement read = AlcoholRelatedOffensesRead(clientId);
    return connection.QueryValue(read.sql, read.params).toInt();
}

QString DwiWarningText(int offences)
{
    if (offences < 2)
        return QString();
    return QStringLiteral("This client currently has ") + QString::number(offences)
           + QStringLiteral(" alcohol related offenses.");
}

std::optional<QDateTime> NewerRecordsCheckDate(db::Connection& connection, int clientId, const QDateTime& current)
{
    const db::Value newest = connection.QueryValue(
        QStringLiteral("SELECT MAX(Records_Check_Date) FROM Cases WHERE [People ID] = ?"), {db::Value(clientId)});
    if (newest.isNull())
        return std::nullopt;
    const QDateTime date = newest.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    if (!current.isValid() || current.date().daysTo(date.date()) > 0)
        return date;
    return std::nullopt;
}

} // namespace clients
