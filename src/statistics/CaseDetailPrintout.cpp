/*
 * Supplies the report's text formats for dates, money and hours, a one-value lookup, and its page
 * frame. Rich-text notes are reduced to plain text first and then take the same path as memo text
 * through PrintFieldParagraphs.
 */
#include "statistics/CaseDetailPrintout.h"

#include "platform/base/Clock.h"
#include "platform/ui/RichText.h"
#include "statistics/ResultRow.h"

#include <QLocale>

namespace statistics {

QString MediumDate(const QDate& date) { return QLocale().toString(date, QStringLiteral("dd-MMM-yy")); }

QString CurrencyText(db::Currency amount) { return QLocale().toCurrencyString(amount.toDouble()); }

QString HoursText(double hours)
{
    QLocale locale;
    // Grouping is switched on whatever the default locale says, so 1234.5 gives 1,234.50 under US
    // English.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(hours, 'f', 2);
}

// Answers the first column of the first row, or a null value without a row; the SQL must take the
// ID as its single parameter.
db::Value LookUpValue(db::Connection& connection, const QString& sql, qint64 id)
{
    const db::ResultTable t = connection.Query(sql, {db::Value(id)});
    return t.rows.empty() ? db::Value() : t.rows.front().front();
}

CaseDetailPrintout::CaseDetailPrintout(core::PrintingModel& model, std::array<QString, 4> titles, QString user)
    : core::ListingPrintout(model, std::move(titles), std::move(user), [] { return platform::clock().now(); })
{
}

void CaseDetailPrintout::printBoldLine(const QString& text)
{
    model().setBold(true);
    model().print(text);
    model().setBold(false);
}

void CaseDetailPrintout::PrintLongText(const QString& text)
{
    QString t = text;
    if (t.endsWith(u'\r'))
        t.chop(1); // a lone carriage return at the very end: the text ends there
    PrintFieldParagraphs(t);
}

void CaseDetailPrintout::RtfToPlainText(const QString& stored) { PrintLongText(ui::RichTextToPlain(stored)); }

} // namespace statistics
