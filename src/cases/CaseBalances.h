#pragma once
// The two balances due of a case: checked against the payments when the case
// window loads, shifted when a total is changed, and written at a save as
// the total less every payment of that kind recorded on the case.
#include "core/CaseTotals.h"

#include "platform/db/Currency.h"
#include "platform/db/Value.h"

#include <QString>

#include <optional>

namespace db { class Connection; class Recordset; }

namespace cases {

using core::BalanceKind;

// The sum of the case's fee payments ([Payments Received]) or restitution
// payments ([Restitution Received]), posted or not; nothing when it could
// not be read.
std::optional<db::Currency> ReadCasePaidTotal(BalanceKind kind, int caseId);

// The check made when an editable case window loads one balance.
struct BalanceCheck {
    bool adjusted = false;  // the stored balance was wrong: show the message, show `balance`
    db::Currency balance;   // the balance to show and remember
    db::Currency stored;    // the stored balance (Null as 0), for the message
};
// Total − paid when both are known; a Null total or an unread paid total
// leaves the stored balance (Null as 0) as it is.
BalanceCheck CheckBalance(const db::Value& total, const db::Value& storedBalance, const std::optional<db::Currency>& paid);

// "Balance due has been adjusted from $100.00 to $75.00" (or "Restitution
// due ..."), the amounts in the locale's currency form.
QString BalanceAdjustedMessage(BalanceKind kind, db::Currency from, db::Currency to);

// The rule of a total box that the person leaves.
struct TotalShift {
    QString totalText;    // what the box shows afterwards ("0.00" for an empty box)
    db::Currency total;   // the new remembered total
    db::Currency balance; // the new remembered balance (shown in the balance box)
};
// An empty box counts as 0.00; a changed amount shifts the balance by the
// change. A text that is no amount changes nothing (nothing returned) until
// the case check refuses it.
std::optional<TotalShift> ShiftBalance(const QString& totalText, db::Currency lastTotal, db::Currency lastBalance);

// Money in the locale's currency form ("$1,234.50").
QString CurrencyText(db::Currency amount);

// Sets both balance columns of the case to its total less the sum of its
// payments of that kind, the sum read inside the statement. A total given as
// Null leaves that balance as stored. One statement on the caller's
// connection; inside the caller's transaction it goes with its next exchange
// (the row's write or the COMMIT), which throws its failure.
void WriteCaseBalances(db::Connection& connection, int caseId, const db::Value& totalFee, const db::Value& totalRestitution);
// The same balances set by the edited case row's own UPDATE at its next
// Update (Recordset::SetOnUpdate): one write of the row.
void SetCaseBalancesOnUpdate(db::Recordset& row, const db::Value& totalFee, const db::Value& totalRestitution);

} // namespace cases
