#pragma once
// Issuing the receipt of a saved fee payment: reading what it shows,
// printing it as one job on the default printer, and registering it in
// [Receipts] (the first receipt of a payment adds its row, a reprint only
// moves Date Printed). The row is written after the print job whether or
// not printing succeeded.
#include "payments/PrintReceipt.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace payments {

class ReceiptCanvas;

// Why no receipt could be made of a payment.
enum class ReceiptStop {
    None,
    PaymentMissing,
    CaseMissing,
    ClientMissing,
    SettingsMissing,
    MethodMissing, // no method chosen, or not on file
    MethodWithoutDescription, // a method whose description is empty
};

struct ReceiptRead {
    ReceiptStop stop = ReceiptStop::None;
    ReceiptFigures figures;
};

// Reads the payment, its case, the case's client, the settings row, the
// referring jurisdiction, the total paid and the method `typeId`, stopping
// at the first that is missing. Throws db::DbError.
ReceiptRead ReadReceiptFigures(db::Connection& connection, qint32 paymentId, const db::Value& typeId);
// The message of a stop (information box); "" for None.
QString ReceiptStopMessage(ReceiptStop stop, const db::Value& typeId);

// The sum of the case's fee payments dated before the day after `date`.
db::Value TotalPaidThrough(db::Connection& connection, qint32 caseId, const QDate& date);

// Adds the payment's [Receipts] row (its receipt number and date, printed
// and created now by `userId`) or, when it has one, moves its Date
// Printed; one short transaction, the payment's receipts held meanwhile.
// Answers true when it added the row. Throws db::DbError.
bool RegisterReceipt(db::Connection& connection, const ReceiptFigures& figures, const QDateTime& now, int userId);

// One print job of a receipt: its canvas, a begun page in twips.
class ReceiptJob {
public:
    virtual ~ReceiptJob() = default;
    virtual ReceiptCanvas& canvas() = 0;
    // Sends the page; false when the printer failed.
    virtual bool end() = 0;
    // Drops the job; nothing is printed.
    virtual void abort() = 0;
};
// Starts a job; throws PrinterError when the printer cannot start one.
using ReceiptPrinter = std::function<std::unique_ptr<ReceiptJob>()>;
// The workstation's default printer, one copy, portrait. A workstation
// without any printer throws PrinterError with noPrinter set.
std::unique_ptr<ReceiptJob> DefaultPrinterJob();
// Puts another printer in place of the default one (tests); an empty
// function puts the default back.
void setReceiptPrinter(ReceiptPrinter printer);
// A job that prints to a PDF file.
std::unique_ptr<ReceiptJob> PdfJob(const QString& path);

// Where a receipt saved as a PDF goes: the user's documents folder (tests
// put another folder in its place; an empty text puts it back).
QString ReceiptPdfFolder();
void setReceiptPdfFolder(const QString& folder);

// Prints the receipt as one job, telling the person of a printer failure
// (the job is then dropped), and registers it. With no printer set up the
// person may save it as a PDF file instead ("Receipt <number>.pdf" in
// ReceiptPdfFolder(), readable by its owner only), which is then opened.
// False when the register row could not be written (told).
bool RecordReceipt(db::Connection& connection, const ReceiptFigures& figures);

} // namespace payments
