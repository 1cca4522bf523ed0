#pragma once
// The outputs of a laid-out report besides the preview: the printer (through
// the print dialog, one copy), a PDF file, and the e-mail hand-off of a PDF
// to the desktop's mail program.
#include "platform/report/Document.h"

#include <QString>
#include <functional>

class QIODevice;
class QPrinter;
class QWidget;

namespace report {

// Lays every page out, then shows the print dialog with one copy preset.
// OK prints the pages chosen and answers true; Cancel prints nothing and
// answers false. Throws ReportError when the report cannot be read or the
// printer cannot be used.
bool PrintReport(const Document& doc, QWidget* parent);

// Stands in for the print dialog (tests): given the printer, answers true
// for OK. An empty function puts the real dialog back.
void setPrintDialogHook(std::function<bool(QPrinter&)> hook);

// The print dialog (or its stand-in) for a printing of the caller's own;
// true for OK.
bool ShowPrintDialog(QPrinter& printer, QWidget* parent);

// Writes every page as PDF as the pages are laid out (the pages are not
// kept: see Document.h). Throws ReportError.
void WritePdf(const Document& doc, QIODevice& device);
void WritePdfFile(const Document& doc, const QString& path);

struct MailHandoff {
    bool ok = false;
    QString pdfPath;      // the private PDF (0600, in the user's runtime folder)
    QString message;      // why the hand-off failed
};

// Writes the report as a private PDF and hands it to xdg-email with the
// recipients, the subject, the message and the attachment as separate
// arguments (no shell); the person sends the mail from the mail program.
// Recipients are separated by ";" or ","; one that could pass for an option
// or carry more than an address is refused.
MailHandoff MailReport(const Document& doc, const QString& to, const QString& subject, const QString& message);

} // namespace report
