#pragma once
// The figures of the jurisdiction success analysis: per referring
// jurisdiction, the cases of a period (open ones included), how many of them
// were closed as failures and as completions, and the hours on the work
// schedules of those cases; the threshold that a jurisdiction must pass.
#include "platform/db/Value.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace db {
class Connection;
}

namespace statistics {

// Which case date defines the period.
enum class CaseDateBasis { Creation, Referral, Registration, Completion };
enum class ThresholdKind { None, MinimumPercent, MinimumNumber };

// The cases of a period: "<date> >= ? AND <date> <= ?" on the basis's column
// (closed cases only for the completion date), both dates at midnight.
struct PeriodCondition {
    QString sql;
    db::Params params;
};
PeriodCondition CaseDateCondition(CaseDateBasis basis, const QDate& start, const QDate& end);

// A number rounded to a whole one, halves to the even neighbour (12.5 -> 12,
// 13.5 -> 14).
qint64 RoundHalfEven(double value);

// A jurisdiction's row with its figures.
struct JurisdictionFigures {
    qint64 id = 0;
    db::Value officeName, contactTitle, contactName, addressLine1, addressLine2, city, state, postalCode;
    qint64 cases = 0;
    qint64 failed = 0;
    qint64 completed = 0;
    qint64 hours = 0;

    // A closed case: its code's row says failure (true) or completion
    // (false or empty); a code without a row counts in neither.
    void addClosedCase(const db::Value& failure);
    // A schedule of one of its cases: one whose Completed is empty adds
    // nothing; one without Total Hours adds nothing and answers false (its
    // message is owed); otherwise its hours are added and the sum rounded.
    bool addSchedule(const db::Value& completed, const db::Value& totalHours);
    // Failed, completed or hours not 0.
    bool active() const { return failed != 0 || completed != 0 || hours != 0; }
};

// Whether a jurisdiction gets its row: active, and with a threshold, its
// share of the period's cases (in percent) or its number of cases at least
// the box's text as a whole number. With no case in the period no share is
// computed and nothing qualifies.
bool Qualifies(const JurisdictionFigures& j, qint64 totalCases, ThresholdKind threshold, const QString& thresholdText);

// The message owed for a schedule without hours.
QString EmptyHoursMessage(qint64 caseId);

// What the run shows while it reads.
struct AnalysisProgress {
    // The counting pass is done: the total number of cases of the period.
    std::function<void(qint64 total)> counted;
    std::function<void(int count)> jurisdictionsFound;
    std::function<void(int done)> jurisdictionDone;
    std::function<void(qint64 cases, qint64 done)> casesDone;
    // Called for every schedule without hours, in order.
    std::function<void(qint64 caseId)> emptyHours;
    // Lets the window repaint now and then.
    std::function<void()> yield;
};

// The jurisdictions in [Sort Name] order.
std::vector<JurisdictionFigures> ReadJurisdictions(db::Connection& connection);

// The counting pass: per jurisdiction (by ID) its cases of the period and of
// them the failed and completed ones. Cases referred by no jurisdiction on
// file are left out.
struct CaseCounts {
    qint64 cases = 0;
    qint64 failed = 0;
    qint64 completed = 0;
};
std::map<qint64, CaseCounts> CountPeriodCases(db::Connection& connection, const PeriodCondition& period);

// Adds to each jurisdiction the hours of the work schedules of its cases of
// the period, in case order (one statement for every jurisdiction; a case
// with hours that are no whole number is read schedule by schedule).
void AddScheduleHours(db::Connection& connection, const PeriodCondition& period,
                      std::vector<JurisdictionFigures>& jurisdictions, const AnalysisProgress& progress);

// The statements of the reading (benchmarks run them on the raw engines).
QString JurisdictionsSql();
QString CaseCountsSql(const PeriodCondition& period);
QString ScheduleHoursSql(const PeriodCondition& period);
QString CaseSchedulesSql();

// The whole reading: every jurisdiction with its figures, and the total
// number of cases of the period (the sum of the jurisdictions' cases).
struct SuccessAnalysis {
    std::vector<JurisdictionFigures> jurisdictions;
    qint64 totalCases = 0;
};
SuccessAnalysis AnalyseJurisdictions(db::Connection& connection, const PeriodCondition& period, const AnalysisProgress& progress);

} // namespace statistics
