#pragma once
// The paper receipt of one fee payment: a framed block with the
// organisation's letterhead, the receipt number and date, the client, the
// amount with its method and memo, the referral office and docket number,
// and the case's total fee and the balance left; one on the upper half of
// the page, or two alike one above the other when the settings ask for
// more than one receipt a page.
#include "platform/db/Value.h"

#include <QString>

namespace payments {

class ReceiptCanvas;

// What a receipt shows, as read from the settings, the client, the case,
// its referral source, the payment, the case's payments and the method.
struct ReceiptFigures {
    // settings row
    db::Value licensee, address1, address2, address3, receiptCopies;
    // client
    db::Value firstName, lastName, clientAddress1, clientAddress2, city, state, postalCode;
    // case
    qint32 caseId = 0;
    db::Value referredBy, docketNumber, totalFee;
    db::Value officeName; // of the referring jurisdiction; Null when none is on file
    // payment
    qint32 paymentId = 0;
    db::Value receiptNumber, paymentDate, paymentAmount, memo;
    db::Value totalPaid; // the case's payments dated up to the payment's day
    QString method; // the payment method's description
};

// Draws the receipt (twice, one above the other, unless Receipt_Copies is
// Null or 1) on the begun page. A Null letterhead name prints as empty,
// and a referral source not on file prints no office name. Errors of the
// canvas (PrinterError) end the drawing where they arise and reach the
// caller. On return the line width is as it was.
void PrintReceipt(ReceiptCanvas& canvas, const ReceiptFigures& figures);

// The forms the receipt prints: "05-Mar-24" and "1,234.50" (empty for Null).
QString ReceiptDateText(const db::Value& date);
QString ReceiptAmountText(const db::Value& amount);

} // namespace payments
