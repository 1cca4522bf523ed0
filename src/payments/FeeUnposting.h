#pragma once
// Taking one posted fee payment back out of the daily receipts: its amount
// leaves the [Daily Receipts] row it was added to (found by the posting's
// key look-up: the payment's date, the case's case type, the payment's
// creator), and the case's [Fee Balance Due] is written again as its total
// fee less every payment of the case, posted or not (which an unposting
// does not change). The caller runs these steps in one short transaction
// with the payment's own write (When Posted Null, Posted By empty), so all
// of it is kept or none.
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

#include <QString>

namespace db {
class Connection;
}

namespace payments {

// Where an unposting stopped; None when it went through.
enum class UnpostStop {
    None,
    CaseMissing, // the payment's case is not on file
    DailyReceiptMissing, // no daily receipt row of the payment's key
    DailyReceiptNotWritten, // its amount could not be written
    CaseNotWritten, // the case's balance could not be written
    PaymentNotWritten, // the payment row itself could not be written
};

struct PaymentToUnpost {
    qint32 caseId = 0;
    db::Value paymentDate;
    db::Currency amount;
    db::Value createdBy;
};

// Steps 1 to 3 of the unposting on `connection`, inside the caller's
// transaction: answers CaseMissing or DailyReceiptMissing when a row is not
// found (nothing written), else None with both rows written. `stage` tells
// which write was under way when a db::DbError leaves.
UnpostStop TakeOutOfDailyReceipts(db::Connection& connection, const PaymentToUnpost& payment, UnpostStop& stage);

// The message of a stop ("" for None and PaymentNotWritten) and its icon.
struct UnpostMessage {
    QString text;
    int icon = 0;
};
UnpostMessage UnpostStopMessage(UnpostStop stop);

} // namespace payments
