/*
 * Makes the values that the row functions share. Those that take an Rng advance its stream, so the
 * order of calls decides what a row holds.
 */
#include "generator/RowParts.h"

#include "generator/Words.h"

namespace benchgen::detail {

QDate windowStart() { return QDate(2015, 1, 1); }

QDate windowDay(qint64 day)
{
    // Day 0 is 2015-01-01 and day 3652 is 2024-12-31; a day outside that range lands on the nearer
    // end.
    return windowStart().addDays(std::clamp<qint64>(day, 0, WindowDays - 1));
}

QDateTime at(const QDate& day, int hour, int minute) { return QDateTime(day, QTime(hour, minute), Qt::UTC); }

db::Value day(const QDate& date) { return db::Value(at(date, 0)); }

const char* clientTypeCode(int index)
{
    static constexpr const char* Codes[ClientTypeCount] = {"A", "J"};
    return Codes[index];
}

const char* caseTypeCode(int index)
{
    static constexpr const char* Codes[CaseTypeCount] = {"C", "D", "F", "J"};
    return Codes[index];
}

QString digits(Rng& rng, int count)
{
    QString s(count, u'0');
    for (int i = 0; i < count; ++i)
        s[i] = QChar(u'0' + int(rng.below(10)));
    return s;
}

QString phoneNumber(Rng& rng)
{
    return QStringLiteral("(%1) %2-%3").arg(rng.between(201, 989)).arg(rng.between(200, 999)).arg(digits(rng, 4));
}

db::Currency money(Rng& rng, qint64 minDollars, qint64 maxDollars)
{
    // Drawn in cents, then multiplied by 100 for the currency's units: 5 dollars is 500 cents, or
    // 50000 units.
    return db::Currency::fromUnits(rng.between(minDollars * 100, maxDollars * 100) * 100);
}

QString staffName(Rng& rng) { return QString::fromUtf8(rng.pick(words::staff())); }

} // namespace benchgen::detail
