/*
 * Keeps a worksheet's cells in a map ordered by row and then column, and turns their values into
 * the text the sheet shows. Setters and range styling reach cells through cellAt(), which creates
 * what it does not find, while shownText() reads through cell(), which does not. autoFitColumns()
 * measures each cell's shown text in its style and stores one width per column, so it has to run
 * after contents and styles are set. The free functions for formats and cell names are shared with
 * SheetWriter.
 */
#include "platform/office/Sheet.h"

#include "platform/office/TextWidth.h"
#include "platform/office/XmlText.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace office {

namespace {

// Both operators compare through this one list, so order and equality agree. A new style field
// belongs here too: SheetWriter keys its formats by style, and styles that differ only in an
// unlisted field would share one format.
auto tie(const CellStyle& s) { return std::tie(s.bold, s.fontName, s.fontSize, s.numberFormat, s.alignment); }

// The digits of v >= 0 rounded to `decimals` places, half away from zero,
// on its decimal expansion to 15 places (2.345 shows as 2.35, as the
// spreadsheet shows it).
void roundedDigits(double v, int decimals, QString& whole, QString& fraction)
{
    // Fifteen places hide the binary error of the double: 1.005 is stored slightly below its
    // value, yet prints as 1.005000000000000 and so rounds to 1.01 at two places.
    const QString s = QString::number(v, 'f', 15);
    const qsizetype point = s.indexOf(u'.');
    QString digits = s.left(point) + s.mid(point + 1, decimals);
    // The first digit left out decides, and rounding up carries leftwards through nines: 9.996 at
    // two places starts as "999", turns into "000", and the 1 put in front makes "1000", split
    // below into 10 and 00.
    if (s.at(point + 1 + decimals) >= u'5') {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
                continue;
            }
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
        if (i < 0)
            digits.prepend(u'1');
    }
    whole = digits.left(digits.size() - decimals);
    fraction = digits.right(decimals);
}

QString groupDigits(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in when the digits still to come are a multiple of three: "1234567" gets
        // one with six and with three left, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

} // namespace

bool CellStyle::operator<(const CellStyle& o) const { return tie(*this) < tie(o); }
bool CellStyle::operator==(const CellStyle& o) const { return tie(*this) == tie(o); }

// Each pair of corners is sorted, so they may come in either order. The range refers to the sheet,
// which has to outlive it.
Range::Range(Sheet& sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
    : sheet_(sheet),
      r0_(std::min(firstRow, lastRow)),
      c0_(std::min(firstColumn, lastColumn)),
      r1_(std::max(firstRow, lastRow)),
      c1_(std::max(firstColumn, lastColumn))
{
}

// Styling creates cells that do not exist yet; these empty cells then count in lastRow() and
// lastColumn().
template <class F> Range& Range::each(F apply)
{
    for (int r = r0_; r <= r1_; ++r)
        for (int c = c0_; c <= c1_; ++c)
            apply(sheet_.cellAt(r, c).style);
    return *this;
}

Range& Range::setBold(bool bold)
{
    return each([bold](CellStyle& s) { s.bold = bold; });
}

Range& Range::setFontName(const QString& name)
{
    return each([&name](CellStyle& s) { s.fontName = name; });
}

Range& Range::setFontSize(double points)
{
    return each([points](CellStyle& s) { s.fontSize = points; });
}

Range& Range::setNumberFormat(const QString& format)
{
    return each([&format](CellStyle& s) { s.numberFormat = format; });
}

Range& Range::setHorizontalAlignment(HorizontalAlignment alignment)
{
    return each([alignment](CellStyle& s) { s.alignment = alignment; });
}

Range& Range::autoFitColumns()
{
    // the entire columns of the range, every cell of them, in one walk
    std::map<int, double> widest;
    TextWidths widths;
    for (const auto& [at, cell] : sheet_.cells())
        if (at.second >= c0_ && at.second <= c1_) {
            double& w = widest[at.second];
            w = std::max(w, widths.pixels(sheet_.shownText(at.first, at.second), cell.style));
        }
    for (const auto& [column, pixels] : widest)
        if (pixels > 0)
            sheet_.setColumnWidth(column, FittedColumnWidth(pixels));
    return *this;
}

void Sheet::setText(int row, int column, const QString& text)
{
    Cell& c = cellAt(row, column);
    c.kind = Cell::Kind::Text;
    c.text = XmlSafeText(text); // the sheet's XML holds no control character but TAB, LF and CR
}

void Sheet::setNumber(int row, int column, double number)
{
    Cell& c = cellAt(row, column);
    c.kind = Cell::Kind::Number;
    c.number = number;
}

void Sheet::setDateTime(int row, int column, const QDateTime& when, const QString& format)
{
    Cell& c = cellAt(row, column);
    c.kind = Cell::Kind::DateTime;
    c.when = when;
    // This replaces a number format set on the cell earlier; the rest of its style stays.
    c.style.numberFormat = format.isEmpty() ? DateTimeFormat() : format;
}

void Sheet::setFormula(int row, int column, const QString& formula, FormulaResult result)
{
    Cell& c = cellAt(row, column);
    c.kind = Cell::Kind::Formula;
    c.text = formula;
    c.result = std::move(result);
}

Range Sheet::range(const QString& from, const QString& to)
{
    const auto a = ParseCellName(from);
    const auto b = ParseCellName(to);
    if (!a || !b)
        return Range(*this, 1, 1, 0, 0); // an empty range
    return Range(*this, a->first, a->second, b->first, b->second);
}

Range Sheet::range(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    return Range(*this, firstRow, firstColumn, lastRow, lastColumn);
}

const Cell* Sheet::cell(int row, int column) const
{
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

// The reference stays valid while other cells are added, as a std::map does not move its elements.
Cell& Sheet::cellAt(int row, int column) { return cells_[{row, column}]; }

QString Sheet::shownText(int row, int column) const
{
    const Cell* c = cell(row, column);
    if (!c)
        return QString();
    switch (c->kind) {
    case Cell::Kind::Empty:
        return QString();
    case Cell::Kind::Text:
        return c->text;
    case Cell::Kind::Number:
        return FormatNumber(c->number, c->style.numberFormat);
    case Cell::Kind::DateTime:
        return FormatDateTime(c->when, c->style.numberFormat);
    case Cell::Kind::Formula:
        return c->result.isError() ? c->result.error : FormatNumber(c->result.number, c->style.numberFormat);
    }
    return QString();
}

std::optional<double> Sheet::columnWidth(int column) const
{
    const auto it = widths_.find(column);
    if (it == widths_.end())
        return std::nullopt;
    return it->second;
}

int Sheet::lastRow() const
{
    int last = 0;
    for (const auto& [at, c] : cells_)
        last = std::max(last, at.first);
    return last;
}

int Sheet::lastColumn() const
{
    int last = 0;
    // The map's last key has the greatest row but not always the greatest column, so every cell is
    // looked at.
    for (const auto& [at, c] : cells_)
        last = std::max(last, at.second);
    return last;
}

QString FormatNumber(double number, const QString& format)
{
    if (!std::isfinite(number))
        return QStringLiteral("#NUM!");
    // Only the section before the first semicolon is used, for negative numbers too; their minus
    // sign is added at the end.
    QString f = format.section(u';', 0, 0);
    if (f.isEmpty() || f.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0) {
        // Whole numbers take their own path because ten significant digits would turn 12345678901
        // into 1.23456789e+10.
        if (number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 10);
    }
    // literal text around the digit placeholders
    auto placeholder = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    // What lies between the first and last placeholder is the digit pattern, the rest literal
    // text: "##0.0%" splits into "##0.0" and the suffix "%".
    qsizetype first = 0;
    while (first < f.size() && !placeholder(f.at(first)))
        ++first;
    qsizetype last = f.size();
    while (last > first && !placeholder(f.at(last - 1)))
        --last;
    auto literal = [](QString s) {
        s.remove(u'"');
        s.remove(u'\\');
        return s;
    };
    const QString prefix = literal(f.left(first));
    const QString suffix = literal(f.mid(last));
    const QString digits = f.mid(first, last - first);
    const bool percent = f.contains(u'%');
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    const int decimals = int(fraction.count(u'0') + fraction.count(u'#'));
    const int minWhole = int(whole.count(u'0'));
    const bool grouping = whole.contains(u',');

    // Scaling comes before rounding: 0.256 in "##0.0%" becomes 25.6 and shows as 25.6%.
    const double v = std::abs(number) * (percent ? 100.0 : 1.0);
    QString intPart, fracPart;
    roundedDigits(v, decimals, intPart, fracPart);
    // Without a "0" before the point a lone zero vanishes, so 0.5 in "#.00" shows as .50. Padding
    // precedes grouping, so 7 in "0,000" becomes 0007 and then 0,007.
    if (intPart == u"0" && minWhole == 0)
        intPart.clear();
    while (intPart.size() < minWhole)
        intPart.prepend(u'0');
    if (grouping)
        intPart = groupDigits(intPart);
    QString out = prefix + intPart + (decimals > 0 ? u'.' + fracPart : QString()) + suffix;
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    // The minus depends on the rounded digits, so -0.004 in "0.00" shows as 0.00. It goes before
    // the prefix, as in -$5.00.
    if (number < 0 && QString(intPart + fracPart).contains(nonZero))
        out.prepend(u'-');
    return out;
}

QString DateTimeFormat()
{
    // the short date's order and separators, a four-digit year
    QString date = QLocale().dateFormat(QLocale::ShortFormat);
    QString out;
    // Each pass takes one run of equal letters, so that a year of any length becomes four digits:
    // "M/d/yy" gives "m/d/yyyy".
    for (qsizetype i = 0; i < date.size();) {
        const QChar c = date.at(i);
        qsizetype n = 1;
        while (i + n < date.size() && date.at(i + n) == c)
            ++n;
        if (c == u'y')
            out += QStringLiteral("yyyy");
        else if (c == u'M')
            out += QString(std::min<qsizetype>(n, 4), u'm');
        else if (c == u'd')
            out += QString(std::min<qsizetype>(n, 2), u'd');
        else if (c == u'\'')
            ; // quotes of the pattern
        else
            out += QString(n, c);
        i += n;
    }
    return out + QStringLiteral(" h:mm:ss");
}

QString DateTimePattern(const QString& format)
{
    // the spreadsheet's letters in Qt's: "m" after "h" or before "s" is minutes
    QString qt;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        qsizetype n = 1;
        while (i + n < format.size() && format.at(i + n).toLower() == c)
            ++n;
        if (c == u'm') {
            // The next letter, past separators such as ":", tells minutes from months when no hour
            // came before: "mm:ss" has minutes, while the first "m" of "m/d/yyyy h:mm:ss" is
            // followed by "d" and is a month.
            qsizetype j = i + n;
            while (j < format.size() && !format.at(j).isLetter())
                ++j;
            const bool minutes = afterHour || (j < format.size() && format.at(j).toLower() == u's');
            qt += minutes ? QString(std::min<qsizetype>(n, 2), u'm') : QString(n, u'M');
        } else if (c == u'h') {
            qt += QString(std::min<qsizetype>(n, 2), u'H');
            afterHour = true;
        } else if (c == u'd' || c == u'y' || c == u's') {
            qt += QString(n, c);
            if (c != u's')
                afterHour = false;
        } else if (c.isLetter()) {
            // Quoted, so that QLocale does not read the letter as part of its own pattern.
            qt += u'\'' + format.mid(i, n) + u'\'';
        } else {
            qt += format.mid(i, n);
        }
        i += n;
    }
    return qt;
}

QString FormatDateTime(const QDateTime& when, const QString& format) { return QLocale().toString(when, DateTimePattern(format)); }

QString ColumnName(int column)
{
    QString name;
    // Column letters have no zero digit, hence the c - 1: 27 gives A and leaves 26 / 26 = 1, which
    // gives the second A. A column below 1 gives an empty name.
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

std::optional<std::pair<int, int>> ParseCellName(const QString& name)
{
    int column = 0;
    qsizetype i = 0;
    // Only ASCII letters pass, which keeps the subtraction of 'A' within 1 to 26. "AA" counts as 1
    // * 26 + 1 = 27.
    while (i < name.size() && name.at(i).isLetter() && name.at(i).unicode() < 128) {
        column = column * 26 + (name.at(i).toUpper().unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    const int row = name.mid(i).toInt(&ok);
    if (i == 0 || !ok || row < 1 || column < 1)
        return std::nullopt;
    return std::pair{row, column};
}

} // namespace office
