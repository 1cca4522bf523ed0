/*
 * Builds SQL text and its bound values as a Query for the caller to run; no database is touched
 * here. Each "?" is matched to a value by position, so a condition and its parameter have to be
 * added in the same order. IDs and text are bound, while the true and false literals come from the
 * session and are joined into the SQL, so the session must hold them before these functions are
 * called.
 */
#include "agencies/AgencyQueries.h"

#include "core/Session.h"
#include "core/SqlWhere.h"

namespace agencies {

Query AgencyListQuery(const QString& search, bool activeOnly, bool postalOrder)
{
    core::SqlWhere where;
    // A Null Inactive makes the comparison neither true nor false, so that agency drops out along
    // with the inactive ones.
    if (activeOnly)
        where.add(QStringLiteral("Inactive <> ") + core::session().SQLTrue);
    // the names that begin with the text as typed ("%" and "_" included), by
    // the index on Name
    if (!search.isEmpty())
        where.addPrefix(QStringLiteral("Name"), search);
    Query q{QStringLiteral("SELECT * FROM Agencies") + where.text(), where.params()};
    q.sql += postalOrder ? QStringLiteral(" ORDER BY [Postal Code] NULLS FIRST, [Sort Name] NULLS FIRST")
                         : QStringLiteral(" ORDER BY [Sort Name] NULLS FIRST");
    return q;
}

Query DisqualifiedClientsQuery(std::int32_t agencyId, bool manualOnly, const QString& state, const QString& county,
                               const QString& alternateCounty)
{
    // The inner join leaves out an entry whose client row is gone, unlike the left joins of the
    // skill and schedule queries.
    Query q{QStringLiteral("SELECT Blacklist.*, Clients.[First Name], Clients.[Last Name] FROM Blacklist "
                           "INNER JOIN Clients ON Blacklist.Client_ID = Clients.[ID] WHERE Blacklist.Agency_ID = ?"),
            {db::Value(agencyId)}};
    if (manualOnly)
        q.sql += QStringLiteral(" AND Manually_Entered = ") + core::session().SQLTrue;
    // State and county work only as a pair: with either one empty there is no place condition, and
    // the alternate county is ignored too.
    if (!state.isEmpty() && !county.isEmpty()) {
        // the alternate county is taken in the agency's own state
        q.params.push_back(db::Value(state));
        q.params.push_back(db::Value(county));
        // With all three given, the values run agency, state, county, alternate county, matching
        // the four "?" from left to right.
        if (!alternateCounty.isEmpty()) {
            q.sql += QStringLiteral(" AND (Clients.State = ? AND (Clients.County = ? OR Clients.County = ?))");
            q.params.push_back(db::Value(alternateCounty));
        } else {
            q.sql += QStringLiteral(" AND (Clients.State = ? AND Clients.County = ?)");
        }
    }
    q.sql += QStringLiteral(" ORDER BY Clients.[Last Name] NULLS FIRST, Clients.[First Name] NULLS FIRST");
    return q;
}

Query AgencySkillsQuery(std::int32_t agencyId)
{
    // The left join keeps an entry whose skill no longer exists; its Null description sorts it to
    // the top.
    return {QStringLiteral("SELECT [Agency/Skills Cross Reference].*, Skills.Description FROM [Agency/Skills Cross Reference] "
                           "LEFT JOIN [Skills] ON [Agency/Skills Cross Reference].[Skill ID] = [Skills].[ID] "
                           "WHERE [Agency/Skills Cross Reference].[Agency ID] = ? ORDER BY Skills.Description NULLS FIRST"),
            {db::Value(agencyId)}};
}

Query AgencySchedulesQuery(std::int32_t agencyId, ScheduleFilter filter)
{
    Query q{QStringLiteral("SELECT [Work Schedules].*, Clients.[First Name], Clients.[Last Name] FROM [Work Schedules] "
                           "LEFT JOIN [Clients] ON [Work Schedules].[Client ID] = [Clients].[ID] "
                           "WHERE [Work Schedules].[Agency ID] = ?"),
            {db::Value(agencyId)}};
    const core::Session& s = core::session();
    if (filter == ScheduleFilter::Active)
        q.sql += QStringLiteral(" AND [Work Schedules].[Completed] = ") + s.SQLFalse;
    else if (filter == ScheduleFilter::Complete)
        q.sql += QStringLiteral(" AND [Work Schedules].[Completed] = ") + s.SQLTrue;
    // ScheduleFilter::All adds no condition. There is no ORDER BY, so callers cannot count on a
    // row order.
    return q;
}

} // namespace agencies
