#pragma once
// A workbook of one sheet written to its .xlsx file as its cells come, row
// after row (libxlsxwriter's constant-memory mode): only the row being
// written is held, whatever the number of rows. Columns asked to fit are
// fitted to the texts their cells show as they are written, as
// Range::autoFitColumns fits them. Workbook::SaveAs writes its sheet
// through one.
#include "platform/office/Sheet.h"
#include "platform/office/TextWidth.h"

#include <QLocale>
#include <QSet>
#include <QString>

#include <map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace office {

class SheetWriter {
public:
    // Starts the file (replacing one of that name). Throws OfficeError.
    SheetWriter(const QString& path, const QString& sheetName);
    // A writer not closed leaves no file of its own behind.
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // Columns (from 1) whose widths fit the cells written into them.
    void fitColumns(int first, int last);
    // Rows and columns count from 1; a row once left is not written again.
    // Each throws OfficeError.
    void write(int row, int column, const Cell& cell);
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double number);
    // Shown in `format` (DateTimeFormat() when empty).
    void setDateTime(int row, int column, const QDateTime& when, const QString& format = QString());
    // In characters of the default font; a fitted column's width is its fit.
    void setColumnWidth(int column, double characters);
    // Writes out the file. Throws OfficeError.
    void close();

private:
    [[noreturn]] void fail(const QString& why);
    lxw_format* formatOf(const CellStyle& style);
    void fit(int column, const QString& shown, const CellStyle& style);
    QString shownDateTime(const QDateTime& when, const QString& format);

    QString path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::map<CellStyle, lxw_format*> formats_;
    int fitFirst_ = 0, fitLast_ = -1;
    std::map<int, double> widest_; // pixels, fitted columns
    std::map<int, double> widths_; // characters, set
    TextWidths measure_;
    QLocale locale_;
    QString dateFormat_, datePattern_; // the last date format and its pattern
    QString defaultDateFormat_;
    QSet<QString> errors_; // cells whose formula result is an error value
    Cell text_, number_, date_; // the cells of the setters, made once
};

} // namespace office
