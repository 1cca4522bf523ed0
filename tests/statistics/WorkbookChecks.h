#pragma once
// Compares what a spreadsheet program shows of a workbook (after computing
// every formula again) with what the file stores: each stored cell's value
// or formula result, in its number format.
#include "platform/office/Sheet.h"
#include "support/XlsxFile.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace stattest {

// A stored date number (days since 30 December 1899) as a date and time.
inline QDateTime FromSerial(double serial)
{
    const qint64 seconds = std::llround(serial * 86400.0);
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(seconds);
}

// The text a stored cell should show.
inline QString ShownText(const testenv::XlsxCell& c)
{
    if (c.type == u"e")
        return c.value;
    if (c.type == u"s" || c.type == u"str" || c.type == u"inlineStr")
        return c.value;
    if (c.value.isEmpty())
        return QString();
    const double n = c.value.toDouble();
    if (c.numberFormat.contains(u'y'))
        return office::FormatDateTime(FromSerial(n), c.numberFormat);
    return office::FormatNumber(n, c.numberFormat);
}

// Every stored cell shows in the converted table what the file says it holds.
inline void ExpectShownAsStored(const testenv::XlsxFile& file, const std::vector<QStringList>& table, const char* what)
{
    static const QRegularExpression split(QStringLiteral("^([A-Z]+)(\\d+)$"));
    int compared = 0;
    for (const auto& [ref, cell] : file.cells()) {
        const auto m = split.match(ref);
        ASSERT_TRUE(m.hasMatch()) << what << " " << ref.toStdString();
        const auto at = office::ParseCellName(ref);
        const size_t row = size_t(at->first - 1);
        const qsizetype column = at->second - 1;
        const QString shown = row < table.size() ? table[row].value(column) : QString();
        EXPECT_EQ(shown.toStdString(), ShownText(cell).toStdString())
            << what << " " << ref.toStdString() << " (formula " << cell.formula.toStdString() << ")";
        ++compared;
    }
    EXPECT_GT(compared, 0) << what;
}

} // namespace stattest
