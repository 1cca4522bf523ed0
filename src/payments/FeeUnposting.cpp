/*
 * Takes a fee payment back out of the daily receipts and has the case's balance updated, then
 * words the reasons an unposting can stop. TakeOutOfDailyReceipts reads everything it needs before
 * its two writes, so a missing case or receipt changes nothing. It starts and commits no
 * transaction itself, which leaves keeping the two writes together to the caller.
 */
#include "payments/FeeUnposting.h"

#include "core/CaseTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MsgBox.h"
#include "posting/KeyLookups.h"

namespace payments {

// A missing row is told by the return value. stage is set just before each write, so if that write
// throws, the caller still knows which one it was.
UnpostStop TakeOutOfDailyReceipts(db::Connection& connection, const PaymentToUnpost& payment, UnpostStop& stage)
{
    // the case's type and the first daily receipt row of the payment's key
    // with that type, in one read (the row of a case without a type, whose
    // key holds a Null, is looked up after it)
    const auto key = posting::DailyReceiptKey::forPayment(payment.paymentDate, db::Value(), payment.createdBy);
    // MIN gives Null when no receipt matches, so the case row still comes back and a missing case
    // can be told from a missing receipt. The values follow the order of the question marks: date,
    // user, case.
    const db::ResultTable caseRow =
        connection.Query(QStringLiteral("SELECT c.[Case Type], (SELECT MIN(d.ID) FROM [Daily Receipts] d WHERE d.[Date] = ? AND "
                                        "d.[Payment Type] = c.[Case Type] AND d.[User] = ?) AS [Daily Receipt ID] "
                                        "FROM Cases c WHERE c.[ID] = ?"),
                         {db::Value(key.date), db::Value(key.user), db::Value(payment.caseId)});
    const auto row = db::FirstNamedRow(caseRow);
    if (!row)
        return UnpostStop::CaseMissing;
    const db::Value caseType = (*row)[u"Case Type"];
    // A payment without a date has no receipt to look for. A case without a type can't match in
    // the query, as an SQL comparison with Null is never true; key was built with a Null type for
    // just that lookup.
    std::optional<qint64> daily;
    if (payment.paymentDate.isNull())
        daily = std::nullopt;
    else if (caseType.isNull())
        daily = posting::FindDailyReceipt(connection, key);
    else if (const db::Value found = (*row)[u"Daily Receipt ID"]; !found.isNull())
        daily = found.toLong();
    if (!daily)
        return UnpostStop::DailyReceiptMissing;

    stage = UnpostStop::DailyReceiptNotWritten;
    // The database does the subtraction on the stored amount, so no earlier read can go stale: 250
    // less a payment of 40 leaves 210.
    connection.Execute(QStringLiteral("UPDATE [Daily Receipts] SET Amount = Amount - ? WHERE ID = ?"),
                       {db::Value(payment.amount), db::Value(*daily)});
    stage = UnpostStop::CaseNotWritten;
    // Gets only the case's ID, not the payment amount, and runs after the receipt has been
    // reduced.
    connection.Execute(core::CaseBalanceUpdate(core::BalanceKind::Fee, QStringLiteral("ID = ?")), {db::Value(payment.caseId)});
    return UnpostStop::None;
}

// The three critical messages end with the advice to repost; CaseNotWritten is for information and
// goes without it.
UnpostMessage UnpostStopMessage(UnpostStop stop)
{
    const QString repost = QStringLiteral("\nYou should repost all your payments after clearing.");
    switch (stop) {
    case UnpostStop::CaseMissing:
        return {QStringLiteral("Cannot read case record for this payment. Unpost cancelled.") + repost, ui::vbCritical};
    case UnpostStop::DailyReceiptMissing:
        return {QStringLiteral("Cannot find daily receipt entry for this payment. Unpost cancelled.") + repost, ui::vbCritical};
    case UnpostStop::DailyReceiptNotWritten:
        return {QStringLiteral("Cannot lock daily receipt entry for this payment. Unpost cancelled.") + repost, ui::vbCritical};
    case UnpostStop::CaseNotWritten:
        return {QStringLiteral("Unable to update case to reflect unposted payment. Unpost cancelled."), ui::vbInformation};
    // These two have no text here and give a default UnpostMessage, so a caller has to handle them
    // itself.
    case UnpostStop::None:
    case UnpostStop::PaymentNotWritten:
        break;
    }
    return {};
}

} // namespace payments
