/*
 * Sends a report to a printer, into a PDF or on to the desktop's mail program. Printing lays out
 * the whole document first, lets the dialog or its hook choose the pages, and paints them in order
 * through renderPage. The mail hand-off builds on the PDF file writer, which wraps the device
 * writer with file creation and error checks. Printing and PDF writing signal failure by throwing
 * ReportError, while mailing catches it and returns the reason in its result.
 */
#include "platform/report/Output.h"

#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QCoreApplication>

namespace report {

namespace {

// Held in the AppContext and read by both PrintReport and ShowPrintDialog; while the function is
// empty they show the real dialog.
struct PrintHooks {
    std::function<bool(QPrinter&)> dialog;
};

// The size is given upright and the orientation apart: a custom landscape page of 792 by 612
// points becomes 612 by 792 turned on its side. The margins are zero because the band positions on
// a page already count the report's top margin.
QPageLayout pageLayoutOf(const Definition& def)
{
    const PageSetup& p = def.page;
    QPageSize size;
    if (p.sizeName == u"Letter")
        size = QPageSize(QPageSize::Letter);
    else if (p.sizeName == u"Legal")
        size = QPageSize(QPageSize::Legal);
    else if (p.sizeName == u"A4")
        size = QPageSize(QPageSize::A4);
    else
        size = QPageSize(QSizeF(std::min(p.width, p.height), std::max(p.width, p.height)), QPageSize::Point);
    return QPageLayout(size, p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Point);
}

void paintPages(QPainter& painter, QPagedPaintDevice& device, const Document& doc, int first, int last)
{
    const double dpi = device.logicalDpiX();
    for (int i = first; i <= last; ++i) {
        // The device stands on a fresh page once painting has begun, so a new one is requested
        // only from the second page on.
        if (i > first && !device.newPage())
            throw ReportError(QStringLiteral("A new page could not be started."));
        renderPage(painter, doc, i, dpi);
    }
}

// A safe file name from the report title.
QString pdfName(const Document& doc)
{
    // The title "Sales: Q1/2" gives "Sales_ Q1_2.pdf"; a title of dots and hyphens alone is
    // stripped to nothing and gives "Report.pdf". The cut at 80 characters comes before the
    // suffix, so the extension survives.
    QString name = doc.title();
    static const QRegularExpression bad(QStringLiteral("[^A-Za-z0-9 ._()-]"));
    name.replace(bad, QStringLiteral("_"));
    name = name.trimmed();
    while (name.startsWith(u'.') || name.startsWith(u'-'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return name.left(80) + QStringLiteral(".pdf");
}

bool validRecipient(const QString& address)
{
    // A hyphen is refused only as the first character, where a command would read an option; later
    // ones are fine.
    static const QRegularExpression ok(QStringLiteral("^[^\\s\"'<>?&:;,/\\\\-][^\\s\"'<>?&:;,/\\\\]*$"));
    return ok.match(address).hasMatch() && address.contains(u'@');
}

} // namespace

void setPrintDialogHook(std::function<bool(QPrinter&)> hook)
{
    platform::AppContext::instance().get<PrintHooks>().dialog = std::move(hook);
}

bool ShowPrintDialog(QPrinter& printer, QWidget* parent)
{
    if (auto& hook = platform::AppContext::instance().get<PrintHooks>().dialog)
        return hook(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintReport(const Document& doc, QWidget* parent)
{
    // the dialog offers every page, and "page N of M" is printed whole
    doc.layOutAll();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(*doc.def));
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setDocName(doc.title());
    printer.setFromTo(0, 0);
    bool accepted = false;
    if (auto& hook = platform::AppContext::instance().get<PrintHooks>().dialog)
        accepted = hook(printer);
    else {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, std::max(1, doc.pageCount()));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // An accepted dialog still answers false when the report has no pages, which also keeps last
    // below from becoming -1.
    if (!accepted || doc.pageCount() == 0)
        return false;
    int first = 0, last = doc.pageCount() - 1;
    // The dialog counts pages from 1, the document from 0, and a from page of 0 means no range.
    // With 10 pages, "3 to 20" gives first 2 and last 9; "5 to 2" gives first 4 and last 4, so at
    // least one page is printed.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("The printer could not be started."));
    paintPages(painter, printer, doc, first, last);
    painter.end();
    return true;
}

void WritePdf(const Document& doc, QIODevice& device)
{
    writeReportPdf(doc, device);
}

void WritePdfFile(const Document& doc, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ReportError(QStringLiteral("The PDF file %1 could not be created: %2").arg(path, f.errorString()));
    WritePdf(doc, f);
    // Writes are buffered, so a full disk may show only at the flush; without this check the
    // caller would take a cut-off file for a complete one.
    if (!f.flush() || f.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("The PDF file %1 could not be written: %2").arg(path, f.errorString()));
}

MailHandoff MailReport(const Document& doc, const QString& to, const QString& subject, const QString& message)
{
    MailHandoff out;
    QStringList recipients;
    // One bad address ends the whole hand-off before any folder or file is made; empty parts, as
    // after a trailing separator, are just skipped.
    for (const QString& part : to.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString a = part.trimmed();
        if (a.isEmpty())
            continue;
        if (!validRecipient(a)) {
            out.message = QStringLiteral("\"%1\" is not an e-mail address that can be used.").arg(a);
            return out;
        }
        recipients << a;
    }
    if (recipients.isEmpty()) {
        out.message = QStringLiteral("There is no e-mail address to send to.");
        return out;
    }
    QTemporaryDir dir(platform::runtimeFolder() + QStringLiteral("/corvane-mail-XXXXXX"));
    if (!dir.isValid()) {
        out.message = QStringLiteral("The PDF file could not be created: %1").arg(dir.errorString());
        return out;
    }
    dir.setAutoRemove(false);   // the mail program reads it later
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    out.pdfPath = dir.filePath(pdfName(doc));
    try {
        WritePdfFile(doc, out.pdfPath);
    } catch (const ReportError& e) {
        out.message = e.message();
        return out;
    }
    // the mail command refuses an option with an empty text: what is empty is left out
    QStringList args{QStringLiteral("--utf8")};
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!message.isEmpty())
        args << QStringLiteral("--body") << message;
    args << QStringLiteral("--attach") << out.pdfPath;
    args << recipients;
    // Allocated on the heap and owned by the application because the process may outlast this
    // call; the finished signal then deletes it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(QStringLiteral("xdg-email"));
    process->setArguments(args);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    // A process that fails to start never emits finished, so it has to be deleted here.
    if (!process->waitForStarted(10000)) {
        out.message = QStringLiteral("The mail program could not be started (%1).").arg(process->errorString());
        process->deleteLater();
        return out;
    }
    // xdg-email returns once the mail program has the message; a mail program
    // that keeps it waiting is left running.
    if (process->waitForFinished(15000)) {
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
            out.message = QStringLiteral("The mail program could not take the message (exit code %1).").arg(process->exitCode());
            return out;
        }
    }
    out.ok = true;
    return out;
}

} // namespace report
