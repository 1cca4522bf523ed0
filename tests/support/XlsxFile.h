#pragma once
// Reads back an .xlsx workbook's first sheet as it is stored (libzip and
// pugixml): each cell's value, type, formula text and style (number format,
// bold, font, alignment), and the column widths; and converts workbooks with
// a real LibreOffice, headless, into the texts its cells show once it has
// computed every formula again.
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace testenv {

struct XlsxCell {
    QString type; // the t attribute: "" (number), "s", "str", "e", "b", "inlineStr"
    QString value; // the stored value; a shared string resolved
    QString formula; // without its "="; empty for no formula
    QString numberFormat;
    bool bold = false;
    QString fontName;
    double fontSize = 0;
    QString alignment; // "right", ... or ""
};

class XlsxFile {
public:
    explicit XlsxFile(const QString& path);
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    QString sheetName() const { return sheetName_; }
    // nullptr for a cell that is not stored.
    const XlsxCell* cell(const QString& ref) const;
    // The stored value of a cell ("" when there is none).
    QString value(const QString& ref) const;
    double number(const QString& ref) const { return value(ref).toDouble(); }
    // Every stored cell by its name ("B12").
    const std::map<QString, XlsxCell>& cells() const { return cells_; }
    // The cells of one row that hold a value, by column letter.
    std::map<QString, QString> row(int row) const;
    int lastRow() const { return lastRow_; }
    std::optional<double> columnWidth(int column) const;
    // Whether the workbook asks to compute every formula when it is opened.
    bool fullCalcOnLoad() const { return fullCalcOnLoad_; }

private:
    QString error_;
    QString sheetName_;
    std::map<QString, XlsxCell> cells_;
    std::map<int, double> widths_;
    int lastRow_ = 0;
    bool fullCalcOnLoad_ = false;
};

// Converts the workbooks to CSV with LibreOffice (support/Soffice.h: every
// formula computed on load), each cell as it is shown, into `work`/lo-out.
// One table per workbook, in the order given; an error leaves `error` set and
// the tables empty.
std::vector<std::vector<QStringList>> ConvertWithLibreOffice(const QStringList& workbooks, const QString& work, QString* error);

} // namespace testenv
