#include "payments/FeeUnposting.h"

#include "core/CaseTotals.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "posting/KeyLookups.h"

namespace payments {

UnpostStop TakeOutOfDailyReceipts(db::Connection& connection, const PaymentToUnpost& payment, UnpostStop& stage)
{
    const db::ResultTable caseRow =
        connection.Query(QStringLiteral("SELECT [Case Type] FROM Cases WHERE [ID] = ?"), {db::Value(payment.caseId)});
    if (caseRow.rows.empty())
        return UnpostStop::CaseMissing;
    const db::Value caseType = caseRow.rows.front().front();
    const auto key = posting::DailyReceiptKey::forPayment(payment.paymentDate, caseType, payment.createdBy);
    const std::optional<qint64> daily = payment.paymentDate.isNull() ? std::nullopt : posting::FindDailyReceipt(connection, key);
    if (!daily)
        return UnpostStop::DailyReceiptMissing;

    stage = UnpostStop::DailyReceiptNotWritten;
    connection.Execute(QStringLiteral("UPDATE [Daily Receipts] SET Amount = Amount - ? WHERE ID = ?"),
                       {db::Value(payment.amount), db::Value(*daily)});
    stage = UnpostStop::CaseNotWritten;
    connection.Execute(core::CaseBalanceUpdate(core::BalanceKind::Fee, QStringLiteral("ID = ?")), {db::Value(payment.caseId)});
    return UnpostStop::None;
}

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
    case UnpostStop::None:
    case UnpostStop::PaymentNotWritten:
        break;
    }
    return {};
}

} // namespace payments
