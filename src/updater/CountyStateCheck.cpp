/*
 * Compares county and state texts in the run's database with the regions the system database
 * knows, and logs those that find no match. The two county passes come first and share one helper
 * and the connection opened here; the state pass asks core::GetRegionID instead, after that
 * connection is closed. The log path and error count travel by reference through the passes into
 * WriteUpgradeLog. An unknown text does not interrupt the check, but a database error fails the
 * run.
 */
#include "updater/CountyStateCheck.h"

#include "core/Connections.h"
#include "core/Geography.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MousePointer.h"
#include "updater/RunContext.h"
#include "updater/UpgradeLog.h"

namespace updater {

namespace {

// True when the system database knows the county in the state of that abbreviation.
bool countyKnown(db::Connection& system, const db::Value& county, const db::Value& state)
{
    // The values follow the order of the question marks, state before county. Region and country
    // must both agree in the join. A null state equals nothing in SQL, so its county counts as
    // unknown.
    return !system
                .QueryValue(QStringLiteral("SELECT [Local Administrative Regions].ID FROM [Local Administrative Regions] "
                                           "LEFT JOIN [National Administrative Regions] ON [National Administrative "
                                           "Regions].[ID] = [Local Administrative Regions].[Region ID] AND [National "
                                           "Administrative Regions].[Country ID] = [Local Administrative Regions].[Country ID] "
                                           "WHERE Abbreviation = ? AND [Local Administrative Regions].[Name] = ?"),
                            {state, county})
                .isNull();
}

void checkCounties(RunContext& run, db::Connection& system, const QString& statusText, const QString& sql, const QString& label,
                   QString& logPath, int& errorCount)
{
    run.status(statusText);
    const db::ResultTable rows = run.db().Query(sql);
    // The columns are found by name, so a query passed in has to return Name, County and State;
    // that is why Office Name gets the alias Name.
    const db::Column name(rows, u"Name"), county(rows, u"County"), state(rows, u"State");
    for (const auto& row : rows.rows) {
        if (countyKnown(system, county(row), state(row)))
            continue;
        WriteUpgradeLog(logPath, errorCount,
                        label + name(row).toString() + QStringLiteral("\r\nUnknown County of '") + county(row).toString()
                            + QStringLiteral("' in ") + state(row).toString() + u'.');
    }
}

} // namespace

void VerifyCountyAndStateFields(RunContext& run, QString& logPath, int& errorCount)
{
    ui::WaitCursor wait;
    db::Connection system;
    // The code below uses the connection without testing it again, so it depends on stop() not
    // returning.
    if (!core::OpenConnection(system, core::session().SystemConnectionString))
        run.stop();
    try {
        // The condition County > '' leaves out null as well as empty counties, so a record without
        // one gives no log entry.
        checkCounties(run, system, QStringLiteral("Verifying [Agencies].[County] field..."),
                      QStringLiteral("SELECT Name, County, State FROM Agencies WHERE County > '' ORDER BY Name"),
                      QStringLiteral("Agency Name: "), logPath, errorCount);
        checkCounties(run, system, QStringLiteral("Verifying [Jurisdictions].[County] field..."),
                      QStringLiteral("SELECT [Office Name] AS [Name], County, State FROM Jurisdictions WHERE County > '' "
                                     "ORDER BY [Office Name]"),
                      QStringLiteral("Jurisdiction Name: "), logPath, errorCount);
        core::CloseConnection(system);

        run.status(QStringLiteral("Verifying [Agencies].[State] field..."));
        const db::ResultTable agencies =
            run.db().Query(QStringLiteral("SELECT Name, State, [Country ID] FROM Agencies WHERE State > '' ORDER BY Name"));
        const db::Column name(agencies, u"Name"), state(agencies, u"State"), countryId(agencies, u"Country ID");
        for (const auto& row : agencies.rows) {
            // An agency without a country is judged in the default one; a region ID of 0 from the
            // lookup then means that the state is unknown there.
            const int country = countryId(row).isNull() ? core::GetDefaultCountryID() : countryId(row).toInt();
            if (core::GetRegionID(country, state(row).toString()) != 0)
                continue;
            WriteUpgradeLog(logPath, errorCount,
                            QStringLiteral("Unknown State of '") + state(row).toString() + QStringLiteral("' for Agency '")
                                + name(row).toString() + u'\'');
        }
    } catch (const db::DbError& e) {
        core::CloseConnection(system);
        run.fail(e);
    }
}

} // namespace updater
