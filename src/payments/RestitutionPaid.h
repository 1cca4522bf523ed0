#pragma once
// The paid amount of a restitution order: always the sum of the amounts of
// its payments, posted or not (0 when it has none). Every write of a
// payment or of the order sets it in the same short transaction, under the
// order's lock, so two saves at the same moment lose nothing; posting and
// unposting leave it as it is.
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

#include <optional>

namespace db {
class Connection;
}

namespace payments {

// The sum of the order's payments; 0 when it has none.
db::Currency OrderPaidTotal(db::Connection& connection, qint32 orderId);

// What the payment `paymentId` of the order is about to become: its new
// amount, or nullopt when it is being removed.
struct PaymentChange {
    qint32 paymentId = 0;
    std::optional<db::Currency> amount;
};

// Inside the caller's transaction: sets the order's Paid to the sum of its
// payments, with the change taken as done. False when the order is not on
// file. Throws db::DbError.
bool WriteOrderPaid(db::Connection& connection, qint32 orderId, const std::optional<PaymentChange>& change = std::nullopt);

// The same in a short transaction of its own, with the retry rules; false
// when the order is not on file or the write was given up (told).
bool SyncOrderPaid(qint32 orderId);

} // namespace payments
