#pragma once
// The receipt numbers of new fee payments: the highest number of every
// payment plus one, read and written with the new row in one short
// transaction under the numbering lock, so that two workstations creating
// payments at the same moment never get the same number. A payment whose
// window is cancelled gives its number back (its row goes); numbers typed
// into a payment are not checked against the others.
#include <QtGlobal>

#include <optional>
#include <vector>

namespace db {
class Connection;
struct ReadAheadStatement;
}

namespace payments {

// The highest [Receipt Number] of all fee payments plus one; 1 when none has a number.
qint32 NextReceiptNumber(db::Connection& connection);

struct NewPayment {
    qint32 id = 0;
    std::optional<qint32> receiptNumber; // when numbers are assigned
};

// Adds the row of a new payment of the case: the case, method 1 ("Cash"),
// amount 0 and, with `numbered`, the next receipt number. One short
// transaction under the numbering lock; throws db::DbError, and then
// nothing of it stays. `readsAfter` go with its COMMIT (db::ReadAheadAfterCommit).
NewPayment AddPaymentRow(db::Connection& connection, qint32 caseId, bool numbered,
                         const std::vector<db::ReadAheadStatement>& readsAfter = {});
// The same, numbered as "Auto Assign Receipts" of the settings row says
// (Null counts as false), read with the highest number in the transaction;
// nullopt, and nothing added, when the settings row is missing.
std::optional<NewPayment> AddPaymentRowAsSet(db::Connection& connection, qint32 caseId,
                                             const std::vector<db::ReadAheadStatement>& readsAfter = {});

} // namespace payments
