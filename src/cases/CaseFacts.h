#pragma once
// What the case window's control rules, tabs and balances need to know of a
// case's sub-records, read afresh on every call in one statement.
#include "core/CaseTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

#include <optional>

namespace cases {

struct CaseFacts {
    bool postedSchedules = false;      // a work schedule is posted: the case type cannot change
    bool uncompletedSchedules = false; // a work schedule is not completed: the completion code is held
    int payments = 0;                  // [Payments Received] rows
    int restitutionOrders = 0;         // [Restitution Orders] rows
    // the payments of each kind recorded on the case; nothing when not read
    std::optional<db::Currency> feePaid;
    std::optional<db::Currency> restitutionPaid;

    const std::optional<db::Currency>& paid(core::BalanceKind kind) const
    {
        return kind == core::BalanceKind::Fee ? feePaid : restitutionPaid;
    }
};

// The facts of the case; all false, 0 and nothing when they cannot be read.
CaseFacts ReadCaseFacts(int caseId);
// Its read, to send ahead.
db::ReadAheadStatement CaseFactsRead(int caseId);

} // namespace cases
