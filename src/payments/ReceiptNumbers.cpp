#include "payments/ReceiptNumbers.h"

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/ReadAfterCommit.h"

namespace payments {

namespace {

const QString kNumberingLock = QStringLiteral("Receipt Number");

} // namespace

qint32 NextReceiptNumber(db::Connection& connection)
{
    const db::Value highest =
        connection.QueryValue(QStringLiteral("SELECT MAX([Receipt Number]) AS [Highest Receipt] FROM [Payments Received]"));
    return highest.isNull() ? 1 : qint32(highest.toLong() + 1);
}

std::optional<bool> AutoAssignReceipts(db::Connection& connection)
{
    const db::ResultTable row =
        connection.Query(QStringLiteral("SELECT [Auto Assign Receipts] FROM [Parameters] WHERE [ID] = 1"));
    if (row.rows.empty())
        return std::nullopt;
    const db::Value on = row.rows.front().front();
    return !on.isNull() && on.toBool();
}

NewPayment AddPaymentRow(db::Connection& connection, qint32 caseId, bool numbered,
                         const std::vector<db::ReadAheadStatement>& readsAfter)
{
    NewPayment added;
    connection.BeginTransaction(); // SQLite: the write lock before the read
    try {
        connection.LockInTransaction(kNumberingLock, 0);
        if (numbered)
            added.receiptNumber = NextReceiptNumber(connection);
        if (!readsAfter.empty())
            db::ReadAheadAfterCommit(connection, readsAfter);
        connection.ExecuteAndCommit(
            QStringLiteral("INSERT INTO [Payments Received] ([Case ID], Type_ID, [Payment Amount], [Receipt Number]) "
                           "VALUES (?, 1, ?, ?)"),
            {db::Value(caseId), db::Value(db::Currency()), added.receiptNumber ? db::Value(*added.receiptNumber) : db::Value()});
        added.id = qint32(connection.LastInsertId());
    } catch (...) {
        if (connection.InTransaction())
            connection.RollbackTransaction();
        throw;
    }
    return added;
}

} // namespace payments
