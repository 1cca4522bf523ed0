/*
 * Keeps the Paid column of a restitution order equal to the sum of its payments. WriteOrderPaid
 * does the update under the order's lock in a transaction the caller has begun; SyncOrderPaid
 * wraps it in a connection, transaction and retry of its own.
 */
#include "payments/RestitutionPaid.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "payments/ShortWrites.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

namespace payments {

namespace {

const QString kPaidLock = QStringLiteral("Restitution Orders Paid");

} // namespace

db::Currency OrderPaidTotal(db::Connection& connection, qint32 orderId)
{
    const db::Value sum = connection.QueryValue(
        QStringLiteral("SELECT SUM([Amount Received]) AS [Total Paid] FROM [Restitution Received] WHERE [Order ID] = ?"),
        {db::Value(orderId)});
    return sum.isNull() ? db::Currency() : sum.toCurrency();
}

// The changed payment's stored amount is left out and its new amount added, so the result is the
// same whether that payment is written before or after this call. With other payments of 40 and 25
// and a new amount of 30, Paid becomes 65 - (-30) = 95; for a removal it becomes 65.
bool WriteOrderPaid(db::Connection& connection, qint32 orderId, const std::optional<PaymentChange>& change)
{
    connection.LockInTransaction(kPaidLock, orderId);
    const qint32 changed = change ? change->paymentId : 0;
    const db::Currency amount = change && change->amount ? *change->amount : db::Currency();
    // the others' sum less the negated new amount: "-" never reads as joining texts
    return connection.Execute(QStringLiteral("UPDATE [Restitution Orders] SET Paid = COALESCE((SELECT SUM([Amount Received]) "
                                             "FROM [Restitution Received] WHERE [Order ID] = ? AND [ID] <> ?), 0) - ? "
                                             "WHERE [ID] = ?"),
                              {db::Value(orderId), db::Value(changed), db::Value(-amount), db::Value(orderId)})
           > 0;
}

bool SyncOrderPaid(qint32 orderId)
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    bool found = false;
    const bool written = WriteWithRetry([&] {
        c.BeginTransaction();
        try {
            // Set afresh on each attempt, so it reflects the one that was committed.
            found = WriteOrderPaid(c, orderId);
            c.CommitTransaction();
        } catch (...) {
            if (c.InTransaction())
                c.RollbackTransaction();
            throw;
        }
    });
    core::CloseConnection(c);
    // Only a missing order is told here; WriteWithRetry reports failed writes.
    if (written && !found)
        ui::MsgBox(QStringLiteral("Cannot update Restitution Orders total paid."), ui::vbInformation);
    return written && found;
}

} // namespace payments
