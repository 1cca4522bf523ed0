/*
 * Gathers case counts and work hours per jurisdiction and decides which jurisdictions pass a
 * threshold. AnalyseJurisdictions reads the jurisdiction list, then one grouped count of the
 * period's cases, and fills the counts in before AddScheduleHours runs, because that step reports
 * progress against them. The count and the hours query take the same PeriodCondition, so both
 * cover the same cases. Hours are kept as whole numbers and rounded as they are added, which makes
 * the order of adding part of the result.
 */
#include "statistics/SuccessAnalysis.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "statistics/NumericText.h"

#include <cmath>
#include <limits>

namespace statistics {

namespace {

// Rows between two turns of the window's events.
constexpr size_t kAnalysisRowsPerYield = 2000;

} // namespace

// The placeholders in sql are filled by position, so params must keep the order start, end, and a
// statement that embeds sql must put no placeholder of its own before it. Completion also demands
// a code above 0, which leaves out cases with an empty code or code 0.
PeriodCondition CaseDateCondition(CaseDateBasis basis, const QDate& start, const QDate& end)
{
    QString column;
    switch (basis) {
    case CaseDateBasis::Creation:
        column = QStringLiteral("Cases.[Date Created]");
        break;
    case CaseDateBasis::Referral:
        column = QStringLiteral("Cases.[Date Referred]");
        break;
    case CaseDateBasis::Registration:
        column = QStringLiteral("Cases.[Registration Date]");
        break;
    case CaseDateBasis::Completion:
        column = QStringLiteral("Cases.[Date Completed]");
        break;
    }
    PeriodCondition p;
    p.sql = column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?");
    if (basis == CaseDateBasis::Completion)
        p.sql += QStringLiteral(" AND Cases.[Completion Code] > 0");
    p.params = {db::Value(start.startOfDay()), db::Value(end.startOfDay())};
    return p;
}

qint64 RoundHalfEven(double value)
{
    const double r = std::nearbyint(value); // the default rounding mode: to nearest, ties to even
    // As a double the largest qint64 becomes 2^63, one more than the type holds, so the test needs
    // >=: with > a value of exactly 2^63 would reach the cast, whose result is then undefined.
    if (r >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (r <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

void JurisdictionFigures::addClosedCase(const db::Value& failure)
{
    // A Null flag goes to completed, the same choice CaseCountsSql makes for a code whose Failure
    // is empty.
    if (!failure.isNull() && failure.toBool())
        ++failed;
    else
        ++completed;
}

bool JurisdictionFigures::addSchedule(const db::Value& completedFlag, const db::Value& totalHours)
{
    // Completed is tested first, so a schedule that lacks both values adds nothing and owes no
    // message.
    if (completedFlag.isNull())
        return true;
    if (totalHours.isNull())
        return false;
    // The running sum is rounded at this addition, not once at the end: 12.5 gives 12, and a
    // further 0.5 gives 12.5 and again 12, where the plain sum would be 13.
    hours = RoundHalfEven(double(hours) + totalHours.toDouble());
    return true;
}

bool Qualifies(const JurisdictionFigures& j, qint64 totalCases, ThresholdKind threshold, const QString& thresholdText)
{
    if (!j.active())
        return false;
    // Text that gives no number counts as 0, which any number of cases reaches. A percent is
    // rounded as well: 7.5 becomes 8, so 3 cases out of 40, a share of 7.5 percent, do not reach
    // it.
    const auto wanted = [&thresholdText] {
        const std::optional<double> v = NumericValue(thresholdText);
        return v ? RoundHalfEven(*v) : 0;
    };
    switch (threshold) {
    case ThresholdKind::None:
        return true;
    case ThresholdKind::MinimumPercent:
        if (totalCases == 0)
            return false;
        return double(j.cases) / double(totalCases) * 100.0 >= double(wanted());
    case ThresholdKind::MinimumNumber:
        return j.cases >= wanted();
    }
    return false;
}

QString EmptyHoursMessage(qint64 caseId)
{
    return QStringLiteral("Case ID ") + QString::number(caseId) + QStringLiteral(" has empty total hours worked.");
}

QString JurisdictionsSql()
{
    return QStringLiteral("SELECT ID, [Office Name], [Contact's Title], [Contact's Name], [Address Line 1], [Address Line 2], "
                          "City, State, [Postal Code] FROM Jurisdictions ORDER BY [Sort Name] NULLS FIRST, ID");
}

// The LEFT JOIN keeps cases without a matching code, so COUNT(*) takes in open cases too. The test
// for code 0 belongs in the ON part: in WHERE it would drop those cases from the count.
QString CaseCountsSql(const PeriodCondition& period)
{
    // a code counts when it is present, not 0 and has a row: its Failure
    // decides (an empty one is a completion)
    return QStringLiteral(
               "SELECT Cases.[Referred By], COUNT(*) AS Cases, "
               "SUM(CASE WHEN [Completion Codes].ID IS NOT NULL AND [Completion Codes].Failure <> 0 THEN 1 ELSE 0 END) "
               "AS Failed, SUM(CASE WHEN [Completion Codes].ID IS NOT NULL THEN 1 ELSE 0 END) AS Coded "
               "FROM Cases LEFT JOIN [Completion Codes] ON Cases.[Completion Code] = [Completion Codes].ID "
               "AND Cases.[Completion Code] <> 0 "
               "WHERE Cases.[Referred By] IN (SELECT ID FROM Jurisdictions) AND ")
           + period.sql + QStringLiteral(" GROUP BY Cases.[Referred By]");
}

// A case without schedules yields no row. Hours is Null when none of the case's schedules has both
// Completed and hours, which the reader must test before adding. Sorting by Referred By first
// keeps a jurisdiction's rows together, and AddScheduleHours cuts the result into ranges on that
// basis.
QString ScheduleHoursSql(const PeriodCondition& period)
{
    // per case of the period with schedules: the hours of those whose
    // Completed is present, how many of them have no hours, and how many have
    // hours that are no whole number (their case is added schedule by schedule)
    return QStringLiteral(
               "SELECT Cases.[Referred By], Cases.ID, "
               "SUM(CASE WHEN [Work Schedules].Completed IS NOT NULL THEN [Work Schedules].[Total Hours] END) AS [Hours], "
               "SUM(CASE WHEN [Work Schedules].Completed IS NOT NULL AND [Work Schedules].[Total Hours] IS NULL "
               "THEN 1 ELSE 0 END) AS [Without Hours], "
               "SUM(CASE WHEN [Work Schedules].Completed IS NOT NULL "
               "AND [Work Schedules].[Total Hours] <> ROUND([Work Schedules].[Total Hours], 0) "
               "THEN 1 ELSE 0 END) AS [Part Hours] "
               // the cases drive the join (SQLite's planner would otherwise read every schedule)
               "FROM Cases CROSS JOIN [Work Schedules] "
               "WHERE [Work Schedules].[Case ID] = Cases.ID AND Cases.[Referred By] IN (SELECT ID FROM Jurisdictions) AND ")
           + period.sql + QStringLiteral(" GROUP BY Cases.[Referred By], Cases.ID ORDER BY Cases.[Referred By], Cases.ID");
}

// The order matters because the caller rounds after each schedule: from 0, hours of 0.5 then 1
// give 0 and 1, while 1 then 0.5 give 1 and 2.
QString CaseSchedulesSql()
{
    return QStringLiteral("SELECT Completed, [Total Hours] FROM [Work Schedules] WHERE [Case ID] = ? ORDER BY ID");
}

std::vector<JurisdictionFigures> ReadJurisdictions(db::Connection& connection)
{
    return db::MapRows(connection.Query(JurisdictionsSql()), [](const db::NamedRow& r) {
        JurisdictionFigures j;
        j.id = r[u"ID"].toLong();
        j.officeName = r[u"Office Name"];
        j.contactTitle = r[u"Contact's Title"];
        j.contactName = r[u"Contact's Name"];
        j.addressLine1 = r[u"Address Line 1"];
        j.addressLine2 = r[u"Address Line 2"];
        j.city = r[u"City"];
        j.state = r[u"State"];
        j.postalCode = r[u"Postal Code"];
        return j;
    });
}

std::map<qint64, CaseCounts> CountPeriodCases(db::Connection& connection, const PeriodCondition& period)
{
    const db::ResultTable t = connection.Query(CaseCountsSql(period), period.params);
    std::map<qint64, CaseCounts> out;
    const db::Column referredBy(t, u"Referred By"), cases(t, u"Cases"), failed(t, u"Failed"), coded(t, u"Coded");
    for (const auto& r : t.rows) {
        CaseCounts& c = out[referredBy(r).toLong()];
        c.cases = cases(r).toLong();
        c.failed = failed(r).toLong();
        // Of 10 cases with 7 coded and 2 failed, 5 are completed; the other 3 have no matching
        // code and count in neither.
        c.completed = coded(r).toLong() - c.failed;
    }
    return out;
}

// Expects the case counts in jurisdictions to be filled in, since they are the totals passed to
// casesDone, and adds to the hours already there.
void AddScheduleHours(db::Connection& connection, const PeriodCondition& period,
                      std::vector<JurisdictionFigures>& jurisdictions, const AnalysisProgress& progress)
{
    const db::ResultTable t = connection.Query(ScheduleHoursSql(period), period.params);
    // the result is in jurisdiction order: each jurisdiction's rows are a range of it
    const db::Column referredBy(t, u"Referred By"), caseIdOf(t, u"ID"), hours(t, u"Hours"), withoutHours(t, u"Without Hours"),
        partHours(t, u"Part Hours");
    // Half-open index ranges into t.rows: a jurisdiction's first row sets both ends and its later
    // rows move the end. Rows 0 to 2 of one and 3 to 4 of the next give {0, 3} and {3, 5}.
    std::map<qint64, std::pair<size_t, size_t>> ranges;
    for (size_t i = 0; i < t.rows.size(); ++i)
        ranges.try_emplace(referredBy(t.rows[i]).toLong(), i, i).first->second.second = i + 1;
    auto owed = [&progress](qint64 caseId) {
        if (progress.emptyHours)
            progress.emptyHours(caseId);
    };
    int done = 0;
    for (JurisdictionFigures& j : jurisdictions) {
        if (const auto it = ranges.find(j.id); it != ranges.end()) {
            for (size_t i = it->second.first; i < it->second.second; ++i) {
                const auto& r = t.rows[i];
                const qint64 caseId = caseIdOf(r).toLong();
                if (partHours(r).toLong() > 0) {
                    // hours that are no whole number: each schedule rounds the sum
                    const db::ResultTable schedules = connection.Query(CaseSchedulesSql(), {db::Value(caseId)});
                    const db::Column completed(schedules, u"Completed"), totalHours(schedules, u"Total Hours");
                    for (const auto& s : schedules.rows)
                        if (!j.addSchedule(completed(s), totalHours(s)))
                            owed(caseId);
                } else {
                    // whole hours: the sum is what adding them one by one gives
                    if (!hours(r).isNull())
                        j.hours = RoundHalfEven(double(j.hours) + hours(r).toDouble());
                    for (qint64 n = withoutHours(r).toLong(); n > 0; --n)
                        owed(caseId);
                }
                // seen counts cases that have schedules, while j.cases includes those without, so
                // the reported value may stop short of the total in this loop; the call after it
                // brings the value to full.
                const size_t seen = i - it->second.first + 1;
                if (seen % kAnalysisRowsPerYield == 0) {
                    if (progress.casesDone)
                        progress.casesDone(j.cases, std::min<qint64>(qint64(seen), j.cases));
                    if (progress.yield)
                        progress.yield();
                }
            }
        }
        if (progress.casesDone)
            progress.casesDone(j.cases, j.cases);
        if (progress.jurisdictionDone)
            progress.jurisdictionDone(++done);
        if (progress.yield)
            progress.yield();
    }
}

SuccessAnalysis AnalyseJurisdictions(db::Connection& connection, const PeriodCondition& period, const AnalysisProgress& progress)
{
    SuccessAnalysis a;
    a.jurisdictions = ReadJurisdictions(connection);
    const std::map<qint64, CaseCounts> counts = CountPeriodCases(connection, period);
    // Summing over the list just read keeps the total to jurisdictions that are in the analysis.
    for (JurisdictionFigures& j : a.jurisdictions)
        if (const auto it = counts.find(j.id); it != counts.end())
            a.totalCases += it->second.cases;
    if (progress.counted)
        progress.counted(a.totalCases);
    if (progress.jurisdictionsFound)
        progress.jurisdictionsFound(int(a.jurisdictions.size()));
    for (JurisdictionFigures& j : a.jurisdictions)
        if (const auto it = counts.find(j.id); it != counts.end()) {
            j.cases = it->second.cases;
            j.failed = it->second.failed;
            j.completed = it->second.completed;
        }
    AddScheduleHours(connection, period, a.jurisdictions, progress);
    return a;
}

} // namespace statistics
