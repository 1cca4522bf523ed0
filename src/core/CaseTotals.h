#pragma once
// What has been recorded against one case: fees paid, restitution received,
// and the hours of work completed and still open. Read afresh on every call;
// a connection that cannot be opened gives zeros. Also the one meaning of a
// case's balance due, as SQL: the case's total less every payment of that
// kind recorded on it, posted or not (a Null total gives Null). Posting,
// clearing, unposting and the case window all write it with these texts.
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

#include <QString>

#include <cstdint>

namespace core {

enum class BalanceKind {
    Fee, // [Total Fee], [Fee Balance Due], [Payments Received]
    Restitution, // [Total Restitution], [Restitution Balance Due], [Restitution Received]
};

// The sum of the payments of that kind of the case whose ID is the SQL
// expression caseId (a column or "?"), 0 when there are none.
QString CasePaidSql(BalanceKind kind, const QString& caseId);

// "UPDATE Cases SET <balance> = <total> - <paid>" for the cases of `where`
// (a condition on Cases, "" for every case). The total is the case's own
// column, or the SQL expression `total` (a "?") when one is given.
QString CaseBalanceUpdate(BalanceKind kind, const QString& where, const QString& total = QString());

// CaseBalanceUpdate of the cases of `where` whose balance is not already
// what it would write: a server writes a row anew even for the same value.
// Its count is of the balances changed, not of the cases found.
QString CaseBalanceRefresh(BalanceKind kind, const QString& where);

// The sum of [Payment Amount] over the case's [Payments Received] rows.
db::Currency GetCasePaymentsTotal(std::int32_t caseId);
// The sum of [Amount Received] over the case's [Restitution Received] rows.
db::Currency GetCaseRestitutionTotal(std::int32_t caseId);

// The [Work Schedules] rows of the case other than leaveOutId (0 leaves
// nothing out), completed and open ones apart, as hours and minutes below 60.
void GetCaseHoursTotal(std::int32_t caseId, std::int32_t leaveOutId, std::int32_t& completedHours, std::int32_t& completedMinutes,
                       std::int32_t& openHours, std::int32_t& openMinutes);
// Its read, to send ahead.
db::ReadAheadStatement CaseHoursTotalRead(std::int32_t caseId, std::int32_t leaveOutId);

} // namespace core
