/*
 * Gives new fee payments their receipt number and inserts their row. Both public Add functions
 * pass addRow a callback that decides the number; addRow runs it after taking the numbering lock
 * and before the insert that commits, so the highest number cannot change in between for others
 * that use the lock. A callback can also refuse the row, which ends the transaction with nothing
 * added.
 */
#include "payments/ReceiptNumbers.h"

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/NamedRow.h"
#include "platform/db/ReadAfterCommit.h"

#include <functional>

namespace payments {

namespace {

const QString kNumberingLock = QStringLiteral("Receipt Number");

// MAX is null when no payment has a number, which starts the numbering at 1; a highest number of
// 1041 gives 1042.
qint32 numberAfter(const db::Value& highest) { return highest.isNull() ? 1 : qint32(highest.toLong() + 1); }

} // namespace

// Takes no lock itself. The answer is reserved only when this runs inside addRow's transaction, as
// it does for AddPaymentRow.
qint32 NextReceiptNumber(db::Connection& connection)
{
    const db::Value highest =
        connection.QueryValue(QStringLiteral("SELECT MAX([Receipt Number]) AS [Highest Receipt] FROM [Payments Received]"));
    return numberAfter(highest);
}

namespace {

// In the transaction begun under the numbering lock: `number` gives the
// row its receipt number, or says (false) that none is to be added; then
// the row with its COMMIT. A failure rolls it back.
std::optional<NewPayment> addRow(db::Connection& connection, qint32 caseId, const std::function<bool(NewPayment&)>& number,
                                 const std::vector<db::ReadAheadStatement>& readsAfter)
{
    connection.BeginTransaction(); // SQLite: the write lock before the read
    try {
        connection.LockInTransaction(kNumberingLock, 0);
        NewPayment added;
        // The lock must already be held here, because the callback reads the highest number.
        if (!number(added)) {
            connection.RollbackTransaction();
            return std::nullopt;
        }
        // Handed over before the insert because they travel with its COMMIT.
        if (!readsAfter.empty())
            db::ReadAheadAfterCommit(connection, readsAfter);
        connection.ExecuteAndCommit(
            QStringLiteral("INSERT INTO [Payments Received] ([Case ID], Type_ID, [Payment Amount], [Receipt Number]) "
                           "VALUES (?, 1, ?, ?)"),
            {db::Value(caseId), db::Value(db::Currency()), added.receiptNumber ? db::Value(*added.receiptNumber) : db::Value()});
        added.id = qint32(connection.LastInsertId());
        return added;
    } catch (...) {
        // An error can leave the transaction already closed, hence the test before rolling back.
        if (connection.InTransaction())
            connection.RollbackTransaction();
        throw;
    }
}

} // namespace

NewPayment AddPaymentRow(db::Connection& connection, qint32 caseId, bool numbered,
                         const std::vector<db::ReadAheadStatement>& readsAfter)
{
    const auto number = [&](NewPayment& added) {
        if (numbered)
            added.receiptNumber = NextReceiptNumber(connection);
        return true;
    };
    // This callback never refuses, so addRow returns a value or throws, and the optional can be
    // dereferenced.
    return *addRow(connection, caseId, number, readsAfter);
}

std::optional<NewPayment> AddPaymentRowAsSet(db::Connection& connection, qint32 caseId,
                                             const std::vector<db::ReadAheadStatement>& readsAfter)
{
    const auto number = [&](NewPayment& added) {
        // the setting and the highest number in one read
        const db::ResultTable result = connection.Query(
            QStringLiteral("SELECT [Auto Assign Receipts], (SELECT MAX([Receipt Number]) FROM [Payments Received]) "
                           "AS [Highest Receipt] FROM [Parameters] WHERE [ID] = 1"));
        const std::optional<db::NamedRow> row = db::FirstNamedRow(result);
        // No settings row: addRow rolls back and the caller gets nullopt.
        if (!row)
            return false;
        const db::Value& on = (*row)[u"Auto Assign Receipts"];
        // With the setting off, the payment is still added, with a null receipt number.
        if (!on.isNull() && on.toBool())
            added.receiptNumber = numberAfter((*row)[u"Highest Receipt"]);
        return true;
    };
    return addRow(connection, caseId, number, readsAfter);
}

} // namespace payments
