/*
 * Reads a date or time text from left to right and writes it in one fixed form. A Cursor holds the
 * position that parseDateLiteral and readTime share; the count of digits in the first number and
 * the character after it decide between year first, month first and a time alone. The whole text
 * must be used up, or the result is empty. "3/15/06 11:59PM" gives "2006-03-15 23:59:00".
 */
#include "platform/db/SqlDateLiteral.h"

#include <QDate>

#include <cstdio>

namespace db::sql {

namespace {

struct Cursor {
    QStringView s;
    qsizetype i = 0;
    bool atEnd() const { return i >= s.size(); }
    // The null QChar at the end matches no separator or marker, so callers can peek without
    // testing for the end.
    QChar peek() const { return atEnd() ? QChar() : s[i]; }
    void skipBlanks() { while (!atEnd() && s[i].isSpace()) ++i; }
    // 1..maxDigits digits; -1 when there are none. `count` gets the digits read.
    int number(int maxDigits, int* count = nullptr)
    {
        int v = 0, k = 0;
        while (!atEnd() && k < maxDigits && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
            v = v * 10 + (s[i].unicode() - '0');
            ++i;
            ++k;
        }
        if (count)
            *count = k;
        return k == 0 ? -1 : v;
    }
};

// h[:mm[:ss]] [AM|PM] up to the end of the text; a bare hour needs AM or PM.
bool readTime(Cursor& c, int& h, int& mi, int& sec)
{
    h = c.number(2);
    if (h < 0)
        return false;
    mi = 0;
    sec = 0;
    bool minutes = false;
    if (c.peek() == u':') {
        ++c.i;
        int k = 0;
        // Minutes and seconds need exactly two digits: "9:05" passes, "9:5" does not.
        mi = c.number(2, &k);
        if (k != 2)
            return false;
        minutes = true;
        if (c.peek() == u':') {
            ++c.i;
            sec = c.number(2, &k);
            if (k != 2)
                return false;
        }
    }
    c.skipBlanks();
    if (!c.atEnd()) {
        const char16_t a = c.peek().toUpper().unicode();
        if (a != 'A' && a != 'P')
            return false;
        ++c.i;
        // The M may be left out: "3P" reads as 15:00.
        if (c.peek().toUpper() == u'M')
            ++c.i;
        const bool pm = a == 'P';
        if (h > 23)
            return false;
        // 12 AM is hour 0 and 12 PM stays 12; other PM hours below 12 gain 12, so 11 PM becomes
        // 23.
        if (h == 12)
            h = pm ? 12 : 0;
        else if (pm && h < 12)
            h += 12;
        c.skipBlanks();
        if (!c.atEnd())
            return false;
    } else if (!minutes) {
        return false;
    }
    return h <= 23 && mi <= 59 && sec <= 59;
}

} // namespace

std::optional<QString> parseDateLiteral(QStringView text, DateLiteralForm* form)
{
    Cursor c{text.trimmed()};
    if (c.s.isEmpty())
        return std::nullopt;
    DateLiteralForm f;
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, sec = 0;

    // A time alone: digits then ":" or an AM/PM marker with no date separator.
    int k1 = 0;
    const int first = c.number(4, &k1);
    if (first < 0)
        return std::nullopt;
    const QChar sep = c.peek();
    if (sep == u'/' || sep == u'-') {
        ++c.i;
        int k2 = 0, k3 = 0;
        const int second = c.number(2, &k2);
        // Both separators must be the same, so "3/15-2006" is refused.
        if (second < 0 || c.peek() != sep)
            return std::nullopt;
        ++c.i;
        const int third = c.number(4, &k3);
        if (third < 0)
            return std::nullopt;
        if (k1 == 4) {            // year-month-day
            if (k3 > 2)
                return std::nullopt;
            y = first; mo = second; d = third;
            f.iso = true;
        } else {                  // month/day/year
            if (k1 > 2 || (k3 != 2 && k3 != 4))
                return std::nullopt;
            mo = first; d = second; y = third;
            // 29 becomes 2029, 30 becomes 1930.
            if (k3 == 2)
                y += y < 30 ? 2000 : 1900;
            f.monthFirst = true;
        }
        f.hasDate = true;
        if (!c.atEnd()) {
            if (f.iso && (c.peek() == u'T' || c.peek() == u't'))
                ++c.i;
            else if (!c.peek().isSpace())
                return std::nullopt;
            c.skipBlanks();
            if (!c.atEnd() && !readTime(c, h, mi, sec))
                return std::nullopt;
        }
    } else {
        if (k1 > 2)
            return std::nullopt;
        // The number already read was the hour, so readTime starts again from the beginning.
        c.i = 0;
        if (!readTime(c, h, mi, sec))
            return std::nullopt;
    }
    // QDate::isValid refuses days the calendar lacks, such as 2/30/2006.
    if (!c.atEnd() || !QDate::isValid(y, mo, d))
        return std::nullopt;
    // Written on success only; after an empty result the caller's form is unchanged.
    if (form)
        *form = f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, sec);
    return QString::fromLatin1(buf);
}

} // namespace db::sql
