/*
 * Turns database values into the text a report prints, in US English conventions whatever locale
 * the machine has. formatValue tries the named formats first and then falls back to a form chosen
 * by the value's kind, and the small helpers write the dates, times and grouped numbers.
 * isKnownFormat checks a format name without formatting anything, so a format added to one of the
 * two has to be added to the other.
 */
#include "platform/report/Formats.h"

#include <QLocale>

#include <cmath>

namespace report {

namespace {

const QLocale& usLocale()
{
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}

QString dateText(const QDateTime& t)
{
    const QDate d = t.date();
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // The code below writes exactly four year digits, so other years go through Qt.
    if (year < 1000 || year > 9999)
        return d.toString(QStringLiteral("M/d/yyyy"));
    // "M/d/yyyy" put together by hand: a listing prints one a row
    char16_t buf[10];
    // The longest result, such as 12/31/2024, fills all ten places of buf.
    int n = 0;
    const auto put = [&](int v) {
        if (v >= 10)
            buf[n++] = char16_t(u'0' + v / 10);
        buf[n++] = char16_t(u'0' + v % 10);
    };
    put(month);
    buf[n++] = u'/';
    put(day);
    buf[n++] = u'/';
    put(year / 100);
    // put drops leading zeros, so 2005 is written as "20", this "0" and "5".
    if (year % 100 < 10)
        buf[n++] = u'0';
    put(year % 100);
    return QString(reinterpret_cast<const QChar*>(buf), n);
}
QString timeText(const QDateTime& t) { return usLocale().toString(t.time(), QStringLiteral("h:mm AP")); }

QString grouped(double v, int decimals)
{
    // At two decimals -0.004 scales to -0.4 and rounds to zero, so it prints as "0.00".
    if (std::round(v * std::pow(10.0, decimals)) == 0)
        v = 0; // no "-0.00"
    return usLocale().toString(v, 'f', decimals);
}

} // namespace

bool isKnownFormat(const QString& f)
{
    static const QStringList plain = {QString(), QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("time"),
                                      QStringLiteral("money"), QStringLiteral("integer"), QStringLiteral("yesno")};
    if (plain.contains(f))
        return true;
    if (f.startsWith(QLatin1String("date:")) && f.size() > 5)
        return true;
    if (f.startsWith(QLatin1String("number:"))) {
        bool ok = false;
        const int n = f.mid(7).toInt(&ok);
        // formatValue does not check this range again.
        return ok && n >= 0 && n <= 6;
    }
    return false;
}

QString formatValue(const db::Value& v, const QString& f)
{
    // Null prints as nothing under every format, "yesno" included.
    if (v.isNull())
        return QString();
    using K = db::Value::Kind;
    const K k = v.kind();
    // most texts have no format: the value's own text (the names compared
    // by their length first: a listing formats a few values a row)
    if (!f.isEmpty()) {
        if (f == QLatin1StringView("date")) {
            const QDateTime t = v.toDateTime();
            // A value that is no date keeps its own text instead of printing empty.
            return t.isValid() ? dateText(t) : v.toString();
        }
        if (f == QLatin1StringView("yesno"))
            return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
        if (f == QLatin1StringView("money"))
            return v.toCurrency().toMoneyText();
        if (f == QLatin1StringView("integer"))
            return grouped(double(qRound64(v.toDouble())), 0);
        if (f.startsWith(QLatin1StringView("number:")))
            return grouped(v.toDouble(), f.mid(7).toInt());
        if (f == QLatin1StringView("datetime") || f == QLatin1StringView("time") || f.startsWith(QLatin1StringView("date:"))) {
            const QDateTime t = v.toDateTime();
            if (!t.isValid())
                return v.toString();
            if (f == QLatin1StringView("time"))
                return timeText(t);
            if (f == QLatin1StringView("datetime"))
                return dateText(t) + u' ' + timeText(t);
            return usLocale().toString(t, f.mid(5));
        }
    }
    // Reached without a format, and also with a format name that matched nothing above.
    switch (k) {
    case K::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case K::Int: return QString::number(v.toLong());
    case K::Double: return grouped(v.toDouble(), 2);
    case K::Currency: return v.toCurrency().toMoneyText();
    case K::Date: {
        const QDateTime t = v.toDateTime();
        // Midnight counts as "no time", so a date-time at exactly 0:00 prints its date alone.
        return t.time() == QTime(0, 0) ? dateText(t) : dateText(t) + u' ' + timeText(t);
    }
    case K::Binary: return QString();
    default: return v.toString();
    }
}

} // namespace report
