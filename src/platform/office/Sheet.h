#pragma once
// A worksheet as the spreadsheet automation offers it: cells set by row and
// column (texts, numbers, dates, formulas with the result they show), ranges
// between two cell names whose font, number format and alignment are set and
// whose columns are fitted to their content. The workbook writes it as a
// real .xlsx file (Workbook.h).
#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace office {

enum class HorizontalAlignment { General, Left, Center, Right };

// What a cell shows: its font, number format and alignment. An empty font
// name or size 0 is the workbook's default font (Calibri 11).
struct CellStyle {
    bool bold = false;
    QString fontName;
    double fontSize = 0;
    QString numberFormat; // empty: General
    HorizontalAlignment alignment = HorizontalAlignment::General;
    bool operator<(const CellStyle& o) const;
    bool operator==(const CellStyle& o) const;
};

// The result a formula shows until the spreadsheet computes it again: a
// number, or an error value ("#DIV/0!").
struct FormulaResult {
    double number = 0;
    QString error;
    static FormulaResult value(double n) { return {n, QString()}; }
    static FormulaResult divisionByZero() { return {0, QStringLiteral("#DIV/0!")}; }
    bool isError() const { return !error.isEmpty(); }
};

struct Cell {
    enum class Kind { Empty, Text, Number, DateTime, Formula };
    Kind kind = Kind::Empty;
    QString text; // Text; Formula: the formula ("=D6+E6")
    double number = 0; // Number
    QDateTime when; // DateTime
    FormulaResult result;
    CellStyle style;
};

class Sheet;

// The cells between two corners (inclusive), as Range("A1", "M9").
class Range {
public:
    Range(Sheet& sheet, int firstRow, int firstColumn, int lastRow, int lastColumn);
    Range& setBold(bool bold);
    Range& setFontName(const QString& name);
    Range& setFontSize(double points);
    Range& setNumberFormat(const QString& format);
    Range& setHorizontalAlignment(HorizontalAlignment alignment);
    // Fits the width of the range's entire columns to the longest text their
    // cells show, in the font each cell has now.
    Range& autoFitColumns();

private:
    template <class F> Range& each(F apply);
    Sheet& sheet_;
    int r0_, c0_, r1_, c1_;
};

class Sheet {
public:
    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // Rows and columns count from 1, as the automation numbers them. A text's
    // vertical tab or form feed becomes a line break, and the other
    // characters an .xlsx file cannot hold are left out.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double number);
    // Shown in `format` (DateTimeFormat() when empty).
    void setDateTime(int row, int column, const QDateTime& when, const QString& format = QString());
    // `formula` starts with "=".
    void setFormula(int row, int column, const QString& formula, FormulaResult result);

    // "A1", "M9" (letters then the row number).
    Range range(const QString& from, const QString& to);
    Range range(int firstRow, int firstColumn, int lastRow, int lastColumn);

    const Cell* cell(int row, int column) const;
    Cell& cellAt(int row, int column);
    // The text the cell shows in its number format (a formula: its result).
    QString shownText(int row, int column) const;
    // Column widths set by autoFitColumns, in characters of the default font.
    std::optional<double> columnWidth(int column) const;
    void setColumnWidth(int column, double characters) { widths_[column] = characters; }

    int lastRow() const;
    int lastColumn() const;
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

private:
    QString name_ = QStringLiteral("Sheet1");
    std::map<std::pair<int, int>, Cell> cells_; // (row, column)
    std::map<int, double> widths_;
};

// The text of a number in a number format of the spreadsheet: General,
// "$#,###,##0.00", "##0.0%" and the like ("0", "0.00", grouping, a literal
// prefix or suffix, a percent sign).
QString FormatNumber(double number, const QString& format);
// The date-and-time format of the workstation's short date with a
// four-digit year, and the time ("m/d/yyyy h:mm:ss").
QString DateTimeFormat();
// The text of a date and time in such a format.
QString FormatDateTime(const QDateTime& when, const QString& format);
// Such a format in the letters of QLocale::toString, which shows a date and
// time as FormatDateTime does (made once for many dates).
QString DateTimePattern(const QString& format);
// "A" for 1, "M" for 13, "AA" for 27.
QString ColumnName(int column);
// Row and column of a cell name ("B12" -> 12, 2); nothing when it is none.
std::optional<std::pair<int, int>> ParseCellName(const QString& name);

} // namespace office
