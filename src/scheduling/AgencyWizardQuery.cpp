/*
 * Builds the text and bound values of the agency list from the client's address and the state of
 * the window. The client is read first, with fallbacks for a missing case or client, and the query
 * is then put together without touching the database. Question marks and values must stay in step:
 * those of the base come first, then those of the chosen option.
 */
#include "scheduling/AgencyWizardQuery.h"

#include "core/Geography.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

namespace scheduling {

// A Null city makes the comparison Null, not true, so Null and empty cities both take the ELSE
// branch.
const QString kAgencyListSelect =
    QStringLiteral("SELECT ID, CASE WHEN City > '' THEN Name & ' (' & City & ')' ELSE Name END AS [Display Name] FROM Agencies");

WizardClient ReadWizardClient(db::Connection& connection, qint32 caseId)
{
    WizardClient client;
    // Set before the reads, so that both early returns below already carry a usable country.
    client.countryId = core::GetDefaultCountryID();
    const db::Value peopleId =
        connection.QueryValue(QStringLiteral("SELECT [People ID] FROM Cases WHERE [ID] = ?"), {db::Value(caseId)});
    if (peopleId.isNull())
        return client;
    const db::ResultTable t =
        connection.Query(QStringLiteral("SELECT City, State, [Postal Code], County, Alt_County_1, Alt_County_2, Alt_County_3, "
                                        "[Country ID] FROM Clients WHERE [ID] = ?"),
                         {peopleId});
    const auto found = db::FirstNamedRow(t);
    if (!found)
        return client;
    const db::NamedRow& row = *found;
    client.city = row[u"City"].toString().toUpper();
    client.state = row[u"State"].toString().toUpper();
    client.postalCode = row[u"Postal Code"].toString().toUpper();
    for (const char16_t* column : {u"County", u"Alt_County_1", u"Alt_County_2", u"Alt_County_3"})
        if (const QString county = row[column].toString(); !county.isEmpty())
            client.counties << county;
    if (!row[u"Country ID"].isNull())
        client.countryId = row[u"Country ID"].toInt();
    return client;
}

AgencyListQuery AgencyWizardQuery(AgencyWizardOption option, const AgencyWizardState& state, const WizardClient& client)
{
    AgencyListQuery q;
    QString base;
    db::Params baseParams;
    if (state.recordLoaded && state.scheduleAgency != 0) {
        // The parentheses matter, because conditions starting with AND are appended: without them
        // the narrowing would bind to the ID test alone and let every active agency through.
        base = QStringLiteral("WHERE (Inactive <> TRUE OR ID = ?)");
        baseParams.push_back(db::Value(state.scheduleAgency));
    } else {
        base = QStringLiteral("WHERE Inactive <> TRUE");
    }
    QString filter;
    // Sets filter and values together. When an option does not call it, both stay empty and the
    // list has no WHERE clause at all.
    const auto narrow = [&](const QString& condition, db::Params params) {
        filter = base + condition;
        q.params = baseParams;
        q.params.insert(q.params.end(), params.begin(), params.end());
    };
    switch (option) {
    case AgencyWizardOption::All:
        if (!state.wizardShown || state.addMode)
            narrow(QStringLiteral(" "), {});
        break;
    case AgencyWizardOption::PostalCode:
        if (state.addMode)
            narrow(QStringLiteral(" AND [Country ID] = ? AND [Postal Code] = ?"),
                   {db::Value(client.countryId), db::Value(client.postalCode)});
        break;
    case AgencyWizardOption::City:
        if (state.addMode)
            narrow(QStringLiteral(" AND [Country ID] = ? AND [City] = ? AND [State] = ?"),
                   {db::Value(client.countryId), db::Value(client.city), db::Value(client.state)});
        break;
    case AgencyWizardOption::County:
        if (state.addMode) {
            QStringList any;
            db::Params params;
            for (const QString& county : client.counties) {
                // Three question marks per county, so three copies of its value. Two counties give
                // six values, after the schedule's own agency ID when the base has one.
                any << QStringLiteral("County = ? OR Alternate_County_1 = ? OR Alternate_County_2 = ?");
                params.insert(params.end(), 3, db::Value(county));
            }
            // The conditional covers the whole concatenation: without counties the condition is
            // empty and no stray parenthesis is left.
            narrow(any.isEmpty() ? QString() : QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + u')', params);
        }
        break;
    }
    q.sql = kAgencyListSelect + u' ' + filter + QStringLiteral(" ORDER BY [Sort Name] NULLS FIRST, City NULLS FIRST");
    return q;
}

} // namespace scheduling
