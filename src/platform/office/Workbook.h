#pragma once
// A new workbook of one sheet, written as a real .xlsx file (libxlsxwriter):
// cells, formula texts with the results they show, number formats, fonts,
// alignment and column widths. Formulas keep the result we computed (a
// spreadsheet program need not compute them again when it opens the file).
#include "platform/office/Sheet.h"

#include <QString>

#include <stdexcept>

namespace office {

// The workbook could not be written; the message is ready to show.
class OfficeError : public std::runtime_error {
public:
    explicit OfficeError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) { }
    const QString& message() const { return message_; }

private:
    QString message_;
};

class Workbook {
public:
    Sheet& ActiveSheet() { return sheet_; }
    const Sheet& ActiveSheet() const { return sheet_; }
    // Writes the file (replacing one of that name). Throws OfficeError.
    void SaveAs(const QString& path) const;

private:
    Sheet sheet_;
};

// A new, uniquely named file "<stem>-<unique>.xlsx" in the user's private
// workbook folder (made 0700 when missing), created empty with mode 0600 so
// that no other run takes the name. Throws OfficeError.
QString NewWorkbookPath(const QString& stem);
// The folder (tests move it through the user's data folder).
QString WorkbookFolder();

} // namespace office
