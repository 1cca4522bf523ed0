/*
 * Turns a saved fee payment into a printed or PDF receipt and a row in [Receipts].
 * ReadReceiptFigures gathers the figures; RecordReceipt then takes them through a job, which is
 * started, drawn on by PrintReceipt and ended or aborted, and last through RegisterReceipt inside
 * WriteWithRetry. DefaultPrinterJob and PdfJob both build a PaintedJob, which ties the life of the
 * painting to its device. The replacement printer and the PDF folder sit in one PrinterSetting
 * held by the AppContext, so a setter affects later calls.
 */
#include "payments/ReceiptIssue.h"

#include "core/Session.h"
#include "payments/ReceiptCanvas.h"
#include "payments/ShortWrites.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <initializer_list>
#include <utility>

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

namespace payments {

namespace {

const QString kReceiptLock = QStringLiteral("Receipts Fee Payment");

// The first row of a query as named values; empty when there is none.
struct Row {
    db::ResultTable table;
    bool found() const { return !table.rows.empty(); }
    db::Value operator[](const char* column) const
    {
        // A column the result lacks, or a result without rows, gives an empty Value instead of an
        // error, so a misspelt column name shows up only as an empty figure.
        const int i = table.columnIndex(QString::fromLatin1(column));
        return i < 0 || table.rows.empty() ? db::Value() : table.rows.front()[std::size_t(i)];
    }
};

Row first(db::Connection& c, const QString& sql, const db::Params& params = {}) { return {c.Query(sql, params)}; }

// Copies the figures read straight from a row's columns.
void copyColumns(ReceiptFigures& f, const Row& row,
                 std::initializer_list<std::pair<db::Value ReceiptFigures::*, const char*>> columns)
{
    // Each pair joins a member pointer to a column name: {&F::city, "City"} sets f.city from
    // row["City"].
    for (const auto& [figure, column] : columns)
        f.*figure = row[column];
}

// One receipt job on a paged device. The order of use is: construct, set up device(), start(),
// draw on canvas(), then end() or abort(). canvas() and end() dereference canvas_, so they need a
// job that was started and not aborted.
template <class Device> class PaintedJob : public ReceiptJob {
public:
    template <class... Args> explicit PaintedJob(Args&&... args) : device_(std::forward<Args>(args)...) { }
    void start()
    {
        // Painting begins here and not in the constructor, because the orientation and copy count
        // have to be set before a painter is active on the device.
        canvas_ = std::make_unique<PaintedCanvas>(device_);
        if (!canvas_->active())
            throw PrinterError{482, QStringLiteral("The printer cannot start the document.")};
    }
    ReceiptCanvas& canvas() override { return *canvas_; }
    bool end() override { return canvas_->end(); }
    void abort() override
    {
        // Only QPrinter has abort(). It comes before the canvas goes, since ending the painter
        // would complete a job that is not yet aborted. The PDF writer has no such call, so
        // RecordReceipt removes its partly written file.
        if constexpr (std::is_same_v<Device, QPrinter>)
            device_.abort();
        canvas_.reset();
    }
    Device& device() { return device_; }

private:
    // Declared before canvas_ so that it is destroyed after it; the canvas holds a reference to
    // the device.
    Device device_;
    std::unique_ptr<PaintedCanvas> canvas_;
};

// With both fields empty, receipts go to the default printer and PDFs to the user's documents
// folder.
struct PrinterSetting {
    ReceiptPrinter printer;
    QString pdfFolder;
};

// A file of its own for a receipt saved as a PDF: "Receipt 1234.pdf", or
// "Receipt 1234 (2).pdf" beside an earlier one; made empty, owner only.
// Empty when the folder cannot take it.
QString newReceiptPdf(const ReceiptFigures& f)
{
    const QString folder = ReceiptPdfFolder();
    if (!QDir().mkpath(folder))
        return {};
    // A payment without a receipt number is filed under its payment ID.
    const QString number = f.receiptNumber.isNull() ? QString::number(f.paymentId) : QString::number(f.receiptNumber.toLong());
    for (int n = 1; n < 1000; ++n) {
        const QString name =
            QStringLiteral("Receipt ") + number + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".pdf");
        QFile file(QDir(folder).filePath(name));
        // NewOnly makes the open fail when the name is taken, so checking and creating are one
        // step and two savers cannot pick the same file. The empty file holds the name until the
        // PDF writer fills it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return file.fileName();
        }
        // The open failed although the name is free, so the next names would fail as well. Names
        // that are taken are passed over, up to number 999.
        if (!file.exists())
            return {};
    }
    return {};
}

} // namespace

// Each row supplies the key of the next: payment to case, case to client. A stop at one of the
// first four rows returns with the figures unfilled, whereas a missing method is found last, when
// the rest is already read. The method comes from the caller's `typeId`, not from the payment row.
ReceiptRead ReadReceiptFigures(db::Connection& c, qint32 paymentId, const db::Value& typeId)
{
    ReceiptRead read;
    ReceiptFigures& f = read.figures;
    const Row payment = first(c, QStringLiteral("SELECT * FROM [Payments Received] WHERE [ID] = ?"), {db::Value(paymentId)});
    if (!payment.found()) {
        read.stop = ReceiptStop::PaymentMissing;
        return read;
    }
    const Row theCase = first(c, QStringLiteral("SELECT * FROM Cases WHERE [ID] = ?"), {payment["Case ID"]});
    if (!theCase.found()) {
        read.stop = ReceiptStop::CaseMissing;
        return read;
    }
    const Row client = first(c, QStringLiteral("SELECT * FROM Clients WHERE [ID] = ?"), {theCase["People ID"]});
    if (!client.found()) {
        read.stop = ReceiptStop::ClientMissing;
        return read;
    }
    const Row settings = first(c, QStringLiteral("SELECT * FROM [Parameters] WHERE [ID] = 1"));
    if (!settings.found()) {
        read.stop = ReceiptStop::SettingsMissing;
        return read;
    }
    using F = ReceiptFigures;
    copyColumns(f, settings,
                {{&F::licensee, "Licensee"},
                 {&F::address1, "Address Line 1"},
                 {&F::address2, "Address Line 2"},
                 {&F::address3, "Address Line 3"},
                 {&F::receiptCopies, "Receipt_Copies"}});
    copyColumns(f, client,
                {{&F::firstName, "First Name"},
                 {&F::lastName, "Last Name"},
                 {&F::clientAddress1, "Address Line 1"},
                 {&F::clientAddress2, "Address Line 2"},
                 {&F::city, "City"},
                 {&F::state, "State"},
                 {&F::postalCode, "Postal Code"}});
    f.caseId = qint32(theCase["ID"].toLong());
    copyColumns(f, theCase, {{&F::referredBy, "Referred By"}, {&F::docketNumber, "Docket Number"}, {&F::totalFee, "Total Fee"}});
    if (!f.referredBy.isNull() && f.referredBy.toLong() > 0)
        f.officeName = c.QueryValue(QStringLiteral("SELECT [Office Name] FROM [Jurisdictions] WHERE [ID] = ?"), {f.referredBy});
    f.paymentId = paymentId;
    copyColumns(f, payment,
                {{&F::receiptNumber, "Receipt Number"},
                 {&F::paymentDate, "Payment Date"},
                 {&F::paymentAmount, "Payment Amount"},
                 {&F::memo, "Description"}});
    // Counts the case's other payments of the same day too, not just the ones entered before this
    // one.
    f.totalPaid = TotalPaidThrough(c, f.caseId, f.paymentDate.toDate());

    // An empty Row stands for "none chosen", so a null `typeId` and an ID that is not on file both
    // end as MethodMissing.
    const Row method = typeId.isNull() ? Row{} : first(c, QStringLiteral("SELECT * FROM Payment_Types WHERE ID = ?"), {typeId});
    if (!method.found())
        read.stop = ReceiptStop::MethodMissing;
    else if (method["Description"].isNullOrEmpty())
        read.stop = ReceiptStop::MethodWithoutDescription;
    else
        f.method = method["Description"].toString();
    return read;
}

// `typeId` appears only in the MethodWithoutDescription text. The switch has no default, so a
// compiler that checks enum switches can point out a newly added stop here.
QString ReceiptStopMessage(ReceiptStop stop, const db::Value& typeId)
{
    switch (stop) {
    case ReceiptStop::PaymentMissing:
        return QStringLiteral("Could not retrieve payment record for receipting.");
    case ReceiptStop::CaseMissing:
        return QStringLiteral("Could not retrieve case record for receipting.");
    case ReceiptStop::ClientMissing:
        return QStringLiteral("Could not retrieve client record for receipting.");
    case ReceiptStop::SettingsMissing:
        return QStringLiteral("Could not retrieve Parameters. This should never happen.");
    case ReceiptStop::MethodMissing:
        return QStringLiteral("Payment method is missing.");
    case ReceiptStop::MethodWithoutDescription:
        return QStringLiteral("Payment type ") + QString::number(typeId.toLong()) + QStringLiteral(" has no description.");
    case ReceiptStop::None:
        break;
    }
    return {};
}

db::Value TotalPaidThrough(db::Connection& c, qint32 caseId, const QDate& date)
{
    if (!date.isValid())
        return db::Value();
    // The bound is midnight after `date`, so times within the day count: for 14 March the test is
    // "before 15 March 00:00", which takes in a payment stamped 14 March 16:30.
    return c.QueryValue(QStringLiteral("SELECT SUM([Payment Amount]) AS [Total Paid] FROM [Payments Received] "
                                       "WHERE [Payment Date] < ? AND [Case ID] = ?"),
                        {db::Value(QDateTime(date.addDays(1), QTime(0, 0))), db::Value(caseId)});
}

bool RegisterReceipt(db::Connection& c, const ReceiptFigures& f, const QDateTime& now, int userId)
{
    bool added = false;
    c.BeginTransaction();
    try {
        // Taken before the lookup, so that two workstations issuing the same payment's receipt
        // cannot both find no row and both insert one.
        c.LockInTransaction(kReceiptLock, f.paymentId);
        // Should a payment have several rows, the one with the lowest ID is updated.
        const db::Value existing = c.QueryValue(
            QStringLiteral("SELECT TOP 1 ID FROM [Receipts] WHERE [Fee Payment ID] = ? ORDER BY ID"), {db::Value(f.paymentId)});
        if (existing.isNull()) {
            c.Execute(QStringLiteral("INSERT INTO [Receipts] ([Receipt Number], [Restitution Payment ID], [Fee Payment ID], "
                                     "Receipt_Date, [Date Printed], [Date Created], [Created By]) VALUES (?, 0, ?, ?, ?, ?, ?)"),
                      {f.receiptNumber, db::Value(f.paymentId), f.paymentDate, db::Value(now), db::Value(now),
                       db::Value(QString::number(userId))});
            added = true;
        } else {
            c.Execute(QStringLiteral("UPDATE [Receipts] SET [Date Printed] = ? WHERE ID = ?"), {db::Value(now), existing});
        }
        c.CommitTransaction();
    } catch (...) {
        // The failure may already have ended the transaction, so it is rolled back only while
        // still open. Rethrowing lets WriteWithRetry decide what follows.
        if (c.InTransaction())
            c.RollbackTransaction();
        throw;
    }
    return added;
}

std::unique_ptr<ReceiptJob> DefaultPrinterJob()
{
    // Tested before a QPrinter is made. This is the one failure here with noPrinter set, which
    // makes RecordReceipt offer a PDF instead of reporting an error.
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw PrinterError{482, QStringLiteral("No printer is set up."), true};
    auto job = std::make_unique<PaintedJob<QPrinter>>(QPrinter::HighResolution);
    QPrinter& p = job->device();
    p.setDocName(QStringLiteral("Receipt"));
    p.setCopyCount(1);
    p.setPageOrientation(QPageLayout::Portrait);
    job->start();
    return job;
}

std::unique_ptr<ReceiptJob> PdfJob(const QString& path)
{
    auto job = std::make_unique<PaintedJob<QPdfWriter>>(path);
    job->device().setPageOrientation(QPageLayout::Portrait);
    job->start();
    return job;
}

void setReceiptPrinter(ReceiptPrinter printer)
{
    platform::AppContext::instance().get<PrinterSetting>().printer = std::move(printer);
}

QString ReceiptPdfFolder()
{
    const QString chosen = platform::AppContext::instance().get<PrinterSetting>().pdfFolder;
    if (!chosen.isEmpty())
        return chosen;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder steps in when the platform names no documents folder.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void setReceiptPdfFolder(const QString& folder) { platform::AppContext::instance().get<PrinterSetting>().pdfFolder = folder; }

// A printer that cannot start, a declined PDF and a failed drawing all fall through to the
// registration at the end, and only that write decides the return value.
bool RecordReceipt(db::Connection& connection, const ReceiptFigures& figures)
{
    // Number 482 has a fixed text; the description is shown only for other numbers.
    const auto printerError = [](const PrinterError& e) {
        if (e.number == 482)
            ui::MsgBox(QStringLiteral("Error from printer driver makes this impossible to print."), ui::vbCritical);
        else
            ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number) + u'\r' + e.description
                           + QStringLiteral("\r\rUnable to use printer.\nContact your System Administrator if this continues."),
                       ui::vbCritical);
    };
    const ReceiptPrinter& chosen = platform::AppContext::instance().get<PrinterSetting>().printer;
    std::unique_ptr<ReceiptJob> job;
    QString pdf; // the file the receipt goes to instead of a printer
    try {
        // An empty std::function tests as false, which selects the default printer.
        job = chosen ? chosen() : DefaultPrinterJob();
    } catch (const PrinterError& e) {
        if (!e.noPrinter) {
            printerError(e);
        } else if (ui::MsgBox(QStringLiteral("No printer is set up on this workstation.\r\n\r\nSave the receipt as a PDF "
                                             "file in ")
                                  + QDir::toNativeSeparators(ReceiptPdfFolder()) + QStringLiteral(" and open it?"),
                              ui::vbYesNo | ui::vbQuestion)
                   == ui::vbYes) {
            // From here on a non-empty `pdf` tells the later steps that the receipt goes to a
            // file, to be opened on success and removed on failure.
            pdf = newReceiptPdf(figures);
            if (pdf.isEmpty()) {
                ui::MsgBox(QStringLiteral("The receipt could not be saved as a PDF file in ")
                               + QDir::toNativeSeparators(ReceiptPdfFolder()) + u'.',
                           ui::vbCritical);
            } else {
                try {
                    job = PdfJob(pdf);
                } catch (const PrinterError& failed) {
                    // The failed job is already destroyed here. The file made to hold the name is
                    // removed, and `job` stays null, so the drawing below is skipped.
                    printerError(failed);
                    QFile::remove(pdf);
                    pdf.clear();
                }
            }
        }
    }
    if (job) {
        try {
            PrintReceipt(job->canvas(), figures);
            job->canvas().setBold(false);
            // A failure to send becomes the same exception as a failure to draw, so both drop the
            // job, tell the person and remove the PDF.
            if (!job->end())
                throw PrinterError{482, QStringLiteral("The page could not be sent to the printer.")};
            // Opened only after end(), when the document is complete.
            if (!pdf.isEmpty())
                ui::OpenFileOrSay(pdf, QStringLiteral("PDF viewer")); // also when the opener gives up later
        } catch (const PrinterError& e) {
            job->abort(); // nothing half drawn goes out
            printerError(e);
            if (!pdf.isEmpty())
                QFile::remove(pdf);
        }
    }

    // The clock is read inside the lambda, so a repeated attempt is stamped with its own time.
    return WriteWithRetry([&] { RegisterReceipt(connection, figures, platform::clock().now(), core::session().CurrentUserID); });
}

} // namespace payments
