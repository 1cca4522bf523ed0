#pragma once
// Unposting one work schedule: its hours and minutes taken back out of the
// [Agency Hours Summary] row of its agency, year and case type, in the same
// short transaction that marks the schedule unposted, so that a failure
// leaves both as they were and a later posting never counts it twice.
#include "platform/db/Value.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace scheduling {

// The year a schedule is summed under: that of its ending date, else of
// its starting date; nothing when neither is a date.
std::optional<int> SummaryYear(const QString& endingText, const QString& startingText);

enum class UnpostRefusal {
    None,
    CaseMissing, // "Unable to retreive case record for schedule. Cannot unpost."
    SummaryMissing, // "Got an unexpected EOF on agency summary record for schedule. Cannot unpost."
    SummaryLocked, // "Unable to lock agency summary record of schedule. Cannot unpost."
};
// The refusal's message, with the line that sends the person to posting.
QString RefusalText(UnpostRefusal refusal);

// The summary row of the schedule's case (its [Case Type], Null as the empty
// text), agency and year: its ID, or the refusal (CaseMissing,
// SummaryMissing).
struct SummaryLookup {
    UnpostRefusal refusal = UnpostRefusal::None;
    qint64 summaryId = 0;
};
SummaryLookup FindScheduleSummary(db::Connection& connection, qint32 caseId, qint32 agencyId, int year);

// Inside the caller's transaction: takes the schedule's hours and minutes
// out of both the assigned and the completed side of the summary row (only
// completed schedules are posted), in one statement that reads the row as
// it writes it: each side's minutes borrow one hour (at most) when they go
// below 0, no lower bound; an empty value counts as 0; the decimal time is
// the hours and minutes left, as posting sums it. Throws db::DbError (the
// row gone: err::Command).
void TakeOutOfSummary(db::Connection& connection, qint64 summaryId, qint64 hours, qint64 minutes);

} // namespace scheduling
