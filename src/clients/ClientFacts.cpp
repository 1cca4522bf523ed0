/*
 * Reads facts about a client that are kept outside the client's own row: a count of
 * alcohol-related charges and the newest records check of its cases. The count's SQL is built
 * apart from its execution, so a caller can send the same read ahead. The date rule sits in
 * newerThan, shared by the single look-up and the combined read for a save.
 */
#include "clients/ClientFacts.h"

#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

namespace clients {

// The WHERE test on the joined charge drops rows without a matching charge, despite the LEFT JOIN.
// The true literal comes from the session and is put into the text itself, while the client id is
// bound twice, once for each subquery.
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

namespace {

const QString kNewestCheck = QStringLiteral("SELECT MAX(Records_Check_Date) FROM Cases WHERE [People ID] = ?");

// Compares calendar days and ignores the time: against a current 1 March 23:00, 2 March 01:00 is
// one day later and is returned, but 1 March 23:30 is not. Without a valid current date, a valid
// newest date is taken as it is.
std::optional<QDateTime> newerThan(const db::Value& newest, const QDateTime& current)
{
    if (newest.isNull())
        return std::nullopt;
    const QDateTime date = newest.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    if (!current.isValid() || current.date().daysTo(date.date()) > 0)
        return date;
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> NewerRecordsCheckDate(db::Connection& connection, int clientId, const QDateTime& current)
{
    return newerThan(connection.QueryValue(kNewestCheck, {db::Value(clientId)}), current);
}

// kNewestCheck is embedded as a subquery and brings the only placeholder, hence the single
// parameter. A result without a row leaves the defaults: no ethnicity tracking and no date.
SaveFacts ReadSaveFacts(db::Connection& connection, int clientId, const QDateTime& current)
{
    // MAX leaves Nulls out on either engine
    const db::ResultTable row =
        connection.Query(QStringLiteral("SELECT (SELECT Track_Ethnicity FROM [Parameters] WHERE ID = 1) AS Track_Ethnicity, (")
                             + kNewestCheck + QStringLiteral(") AS [Newest Check]"),
                         {db::Value(clientId)});
    SaveFacts facts;
    const auto values = db::FirstNamedRow(row);
    if (!values)
        return facts;
    const db::Value& track = (*values)[u"Track_Ethnicity"];
    facts.trackEthnicity = !track.isNull() && track.toBool();
    facts.newerRecordsCheck = newerThan((*values)[u"Newest Check"], current);
    return facts;
}

} // namespace clients
