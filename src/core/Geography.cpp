/*
 * Answers look-ups on countries, regions and postal codes, each over a connection of its own that
 * is opened, queried and closed within the call. Database errors during a query are swallowed and
 * give the same answer as no match, so callers cannot tell the two apart.
 */
#include "core/Geography.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"

#include <algorithm>

namespace core {

namespace {

// Digits of a typed postal code that identify its row when the country is
// not on file or gives no length.
constexpr int kDefaultVerifyLength = 5;

} // namespace

int GetRegionID(int countryId, const QString& regionText)
{
    db::Connection conn;
    if (!OpenConnection(conn, session().SystemConnectionString, false))
        return 0;
    int id = 0;
    try {
        // the abbreviation first, then the full name
        for (const QString& column : {QStringLiteral("Abbreviation"), QStringLiteral("Name")}) {
            // Only the column name is put into the SQL text, and it comes from the fixed list
            // above; the typed text goes in as a parameter.
            const db::Value found = conn.QueryValue(
                QStringLiteral("SELECT ID FROM [National Administrative Regions] WHERE [Country ID] = ? AND %1 = ?").arg(column),
                {db::Value(countryId), db::Value(regionText)});
            if (!found.isNull()) {
                id = found.toInt();
                break;
            }
        }
    } catch (const db::DbError&) {
        id = 0;
    }
    CloseConnection(conn);
    return id;
}

void LookupPostalCode(int countryId, const QString& postalCode, QString& city, QString& state)
{
    // Cleared before anything can fail, so no early return leaves the caller's old values
    // standing.
    city.clear();
    state.clear();
    db::Connection conn;
    if (!OpenConnection(conn, session().SystemConnectionString, false))
        return;
    try {
        const db::Value length = conn.QueryValue(QStringLiteral("SELECT [Postal Code Verify Length] FROM [Countries] WHERE [ID] = ?"),
                                                 {db::Value(countryId)});
        // With a length of 5, "90210-1234" is looked up as "90210". A negative length is raised to
        // 0 because left() would return the whole text for it.
        const int significant = length.isNull() ? kDefaultVerifyLength : std::max(0, length.toInt());
        const db::ResultTable rows = conn.Query(
            QStringLiteral("SELECT City, [State/Province] FROM [Postal Codes] WHERE [Country ID] = ? AND [Postal Code] = ?"),
            {db::Value(countryId), db::Value(postalCode.left(significant))});
        if (const auto row = db::FirstNamedRow(rows)) {
            city = (*row)[u"City"].toString();
            state = (*row)[u"State/Province"].toString();
        }
    } catch (const db::DbError&) {
        // An error may come after the city was set, so both are emptied rather than left half
        // filled.
        city.clear();
        state.clear();
    }
    CloseConnection(conn);
}

int GetDefaultCountryID(const QString&) { return 1; }

} // namespace core
