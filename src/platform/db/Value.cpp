/*
 * Converts database values between their kinds, compares them, and reads and writes dates as text.
 * Text dates take one of two ways in: parseDateTime trims a string and falls back on patterns,
 * while parseStoredDateTime takes raw bytes in the stored form alone. For the stored form both go
 * through readIsoForm and then storedWallTime, which looks the date up in a table kept per thread.
 * That table depends on the TZ variable, so it is checked against TZ before use unless a
 * StoredDatesZone is open on the thread.
 */
#include "platform/db/Value.h"

#include "platform/db/StoredDatesZone.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace db {

namespace {

// A wall-clock date and time; one that falls in a daylight-saving gap of the
// local zone keeps its fields (the system stores times without a zone).
QDateTime wallTime(const QDate& date, const QTime& time)
{
    // Local time is tried first. UTC has no gaps, so when 02:30 doesn't exist on the day the
    // clocks go forward, the second try still yields 02:30. An invalid date or time stays invalid.
    QDateTime t(date, time);
    if (!t.isValid() && date.isValid() && time.isValid())
        t = QDateTime(date, time, Qt::UTC);
    return t;
}

} // namespace

// An invalid date leaves the value Null, so a value built here with Kind::Date holds a valid one;
// toBool relies on that when it answers true for dates.
Value::Value(const QDateTime& v)
{
    if (v.isValid())
        v_ = v;
}

Value::Value(const QDate& v)
{
    if (v.isValid())
        v_ = wallTime(v, QTime(0, 0));
}

// A text of blanks counts as filled, and so does an empty byte array.
bool Value::isNullOrEmpty() const
{
    if (isNull())
        return true;
    if (auto s = std::get_if<QString>(&v_))
        return s->isEmpty();
    return false;
}

// Text is true for "true" or "yes" in any case and for a number other than zero: "-1" is true, "0"
// and "on" are false.
bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Null: return false;
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Int: return std::get<qint64>(v_) != 0;
    case Kind::Double: return std::get<double>(v_) != 0.0;
    case Kind::Currency: return !std::get<Currency>(v_).isZero();
    case Kind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        return toDouble() != 0.0;
    }
    case Kind::Date: return true;
    case Kind::Binary: return !std::get<QByteArray>(v_).isEmpty();
    }
    return false;
}

qint64 Value::toLong() const
{
    switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return std::get<qint64>(v_);
    // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    case Kind::Double: return qint64(std::llround(std::get<double>(v_)));
    case Kind::Currency: {
        const auto u = std::get<Currency>(v_).units();
        return qint64(std::llround(double(u) / double(Currency::Scale)));
    }
    case Kind::Text: {
        bool ok = false;
        const QString t = std::get<QString>(v_).trimmed();
        // Whole numbers are read as integers first, because a double would lose digits beyond
        // 2^53. Text such as "3.5" fails here and is rounded below to 4.
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        const double d = t.toDouble(&ok);
        return ok ? qint64(std::llround(d)) : 0;
    }
    case Kind::Date:
    case Kind::Binary: return 0;
    }
    return 0;
}

// Null, dates, binaries and text that is no number all end as 0, so a caller who must tell them
// from a real zero has to look at kind() first.
double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Int: return double(std::get<qint64>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::Currency: return std::get<Currency>(v_).toDouble();
    case Kind::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Kind::Text: {
        bool ok = false;
        const double d = std::get<QString>(v_).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default: return 0.0;
    }
}

Currency Value::toCurrency() const
{
    switch (kind()) {
    case Kind::Currency: return std::get<Currency>(v_);
    case Kind::Int: return Currency::fromUnits(std::get<qint64>(v_) * Currency::Scale);
    case Kind::Double: return Currency::fromDouble(std::get<double>(v_));
    case Kind::Bool: return Currency::fromUnits(std::get<bool>(v_) ? Currency::Scale : 0);
    case Kind::Text: return Currency::parse(std::get<QString>(v_)).value_or(Currency());
    default: return Currency();
    }
}

static QString numberText(double d)
{
    // The finite test comes first because infinity can't be cast to an integer. Whole numbers
    // below 1e15 print plainly, 12.0 as "12"; the rest get 15 significant digits, which hides
    // binary noise: 0.1 + 0.2 prints as "0.3".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

QString Value::toString() const
{
    switch (kind()) {
    case Kind::Null: return QString();
    case Kind::Bool: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int: return QString::number(std::get<qint64>(v_));
    case Kind::Double: return numberText(std::get<double>(v_));
    case Kind::Currency: {
        // as a number: no trailing zeros beyond what is needed
        QString s = std::get<Currency>(v_).toString();
        // "12.00" becomes "12" and "12.50" becomes "12.5". The test for a point keeps "100" from
        // losing a zero.
        if (s.endsWith(QLatin1String(".00")))
            s.chop(3);
        else if (s.contains(u'.') && s.endsWith(u'0'))
            s.chop(1);
        return s;
    }
    case Kind::Text: return std::get<QString>(v_);
    case Kind::Date: {
        const QDateTime& t = std::get<QDateTime>(v_);
        // The short form loses nothing, since parseDateTime reads a date without a time as
        // midnight.
        if (t.time() == QTime(0, 0))
            return t.date().toString(Qt::ISODate);
        return formatDateTime(t);
    }
    case Kind::Binary: return QString::fromLatin1(std::get<QByteArray>(v_));
    }
    return QString();
}

QDateTime Value::toDateTime() const
{
    switch (kind()) {
    case Kind::Date: return std::get<QDateTime>(v_);
    case Kind::Text: return parseDateTime(std::get<QString>(v_));
    default: return QDateTime();
    }
}

// Binary is returned directly and not through toString, whose Latin-1 characters above 127 would
// become two bytes each in UTF-8.
QByteArray Value::toBytes() const
{
    switch (kind()) {
    case Kind::Binary: return std::get<QByteArray>(v_);
    case Kind::Text: return std::get<QString>(v_).toUtf8();
    case Kind::Null: return QByteArray();
    default: return toString().toUtf8();
    }
}

// Two numbers are compared in one common kind: Currency if either is one, else Double, else
// integer, so true equals 1 and 1 equals 1.0. Text is never converted: "1" differs from 1.
bool Value::operator==(const Value& o) const
{
    const Kind a = kind(), b = o.kind();
    // Null equals Null here, unlike in SQL.
    if (a == Kind::Null || b == Kind::Null)
        return a == b;
    auto numeric = [](Kind k) { return k == Kind::Bool || k == Kind::Int || k == Kind::Double || k == Kind::Currency; };
    if (numeric(a) && numeric(b)) {
        if (a == Kind::Currency || b == Kind::Currency)
            return toCurrency() == o.toCurrency();
        if (a == Kind::Double || b == Kind::Double)
            return toDouble() == o.toDouble();
        return toLong() == o.toLong();
    }
    if (a != b)
        return false;
    return v_ == o.v_;
}

QString Value::describe() const
{
    return isNull() ? QStringLiteral("Null") : toString();
}

QString formatDateTime(const QDateTime& t)
{
    if (!t.isValid())
        return QString();
    const QDate d = t.date();
    const QTime c = t.time();
    int y = d.year();
    // The buffer below has room for exactly four year digits, so other years take the slower
    // general form.
    if (y < 0 || y > 9999)
        return d.toString(Qt::ISODate) + u' ' + c.toString(QStringLiteral("HH:mm:ss"));
    // Holds "yyyy-MM-dd HH:mm:ss", which is 19 characters without a terminator; fractions of a
    // second are dropped.
    char16_t buf[19];
    // Fills from the right and pads with zeros: 7 in two digits writes '7', then '0' before it.
    auto put = [&buf](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            buf[at + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
    };
    put(0, y, 4);
    buf[4] = u'-';
    put(5, d.month(), 2);
    buf[7] = u'-';
    put(8, d.day(), 2);
    buf[10] = u' ';
    put(11, c.hour(), 2);
    buf[13] = u':';
    put(14, c.minute(), 2);
    buf[16] = u':';
    put(17, c.second(), 2);
    return QString(reinterpret_cast<const QChar*>(buf), 19);
}

namespace {

// Stored bytes read as Latin-1 characters (a digit or a separator is one byte).
struct ByteView {
    const char* bytes;
    qsizetype n;
    qsizetype size() const { return n; }
    // The cast keeps bytes above 127 from turning negative where char is signed. Such a byte
    // matches no digit or separator, so it makes the form fail.
    QChar operator[](qsizetype i) const { return QChar(uchar(bytes[i])); }
};

// Reads from minDigits to maxDigits digits at `at` (of a QStringView or a
// ByteView).
template <typename View>
bool readDigits(View s, qsizetype& at, int minDigits, int maxDigits, int& out)
{
    // The position moves past the digits read even when there are too few, so a caller must give
    // up on false. With the limits of up to four digits used here, the sum can't overflow.
    out = 0;
    int n = 0;
    while (n < maxDigits && at < s.size() && s[at] >= u'0' && s[at] <= u'9') {
        out = out * 10 + (s[at].unicode() - u'0');
        ++at;
        ++n;
    }
    return n >= minDigits;
}

// The stored form "yyyy-M-d[( |T)H:mm[:ss[.fff]]]" without a pattern
// matcher; false when text has another form.
template <typename View>
bool readIsoForm(View s, int& y, int& mo, int& d, int& h, int& mi, int& sec)
{
    // Checks the form and not the ranges: "2026-13-40" passes here and is turned down in
    // storedWallTime. A missing time leaves 0:00:00.
    qsizetype at = 0;
    h = mi = sec = 0;
    // Each test against size() stands before the read it guards; the order within the condition
    // keeps a short text such as "2026-" from being read past its end.
    if (!readDigits(s, at, 4, 4, y) || at >= s.size() || s[at++] != u'-' || !readDigits(s, at, 1, 2, mo) || at >= s.size()
        || s[at++] != u'-' || !readDigits(s, at, 1, 2, d))
        return false;
    if (at == s.size())
        return true;
    if ((s[at] != u' ' && s[at] != u'T') || !readDigits(s, ++at, 1, 2, h) || at >= s.size() || s[at++] != u':'
        || !readDigits(s, at, 2, 2, mi))
        return false;
    if (at == s.size())
        return true;
    if (s[at++] != u':' || !readDigits(s, at, 2, 2, sec))
        return false;
    // A fraction needs at least one digit and is skipped, not rounded: 14:05:09.999 reads as
    // 14:05:09.
    if (at < s.size()) {
        if (s[at++] != u'.')
            return false;
        const qsizetype digits = at;
        while (at < s.size() && s[at] >= u'0' && s[at] <= u'9')
            ++at;
        if (at == digits)
            return false;
    }
    return at == s.size();
}

// wallTime() of the fields of a stored date, remembered: a local time costs
// the C library's mktime, and a listing reads the same days over and over
// (birthdates over a lifetime, dates of registration over a few years).
// Each thread that reads dates keeps its own (512 KB, made at its first
// date, and left at its end for the next thread: a cursor on the server
// reads each batch on a thread of its own); they are dropped when TZ changes
// (as the C library reads the zone again only then). A day has its own place for its midnight, so that the
// dates of some 90 years stay together; other times of a day spread over the
// places.
struct StoredTimes {
    struct Entry {
        // Real keys are never negative, so -1 marks a place not yet filled.
        qint64 key = -1;
        QDateTime value;
    };
    // Must stay a power of two, because storedWallTime finds the place by masking with Places - 1.
    static constexpr size_t Places = size_t(1) << 15;
    std::vector<Entry> entries = std::vector<Entry>(Places);
    std::string tz;
    bool tzSet = false;
    int zoneHeld = 0; // StoredDatesZone scopes open on this thread

    // Drops the times when TZ is not what they were made in.
    void checkZone()
    {
        // An unset TZ and an empty one are told apart, since the C library may read them as
        // different zones.
        const char* now = std::getenv("TZ");
        if (bool(now) != tzSet || (now && tz != now)) {
            for (Entry& e : entries)
                e = Entry();
            tzSet = now != nullptr;
            tz = now ? now : "";
        }
    }
};

// The tables of threads that ended, for the next threads.
class SpareStoredTimes {
public:
    // A table taken over still holds the dates and TZ of the ended thread, so its new owner gets
    // useful entries as long as checkZone finds the same zone.
    std::unique_ptr<StoredTimes> take()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (spares_.empty())
            return nullptr;
        std::unique_ptr<StoredTimes> t = std::move(spares_.back());
        spares_.pop_back();
        return t;
    }
    void give(std::unique_ptr<StoredTimes> t)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // At most four tables wait, about 2 MB; a further one is freed when the parameter goes.
        if (spares_.size() < 4)
            spares_.push_back(std::move(t));
    }

private:
    std::mutex lock_;
    std::vector<std::unique_ptr<StoredTimes>> spares_;
};

// Never destroyed: threads may end after the static objects are gone.
SpareStoredTimes& spareStoredTimes()
{
    static auto* const spares = new SpareStoredTimes;
    return *spares;
}

struct ThreadStoredTimes {
    std::unique_ptr<StoredTimes> times;
    ~ThreadStoredTimes()
    {
        if (times)
            spareStoredTimes().give(std::move(times));
    }
};

// The reference belongs to the calling thread and must not be kept beyond it or handed to another.
StoredTimes& storedTimes()
{
    thread_local ThreadStoredTimes thread;
    if (!thread.times) {
        thread.times = spareStoredTimes().take();
        if (!thread.times)
            thread.times = std::make_unique<StoredTimes>();
    }
    return *thread.times;
}

QDateTime storedWallTime(int y, int mo, int d, int h, int mi, int s)
{
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // This has to come before the key and the place are worked out: both count on fields in range,
    // and February 30 has no usable Julian day.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    using Entry = StoredTimes::Entry;
    constexpr size_t Places = StoredTimes::Places;
    StoredTimes* const cache = &storedTimes();
    if (!cache->zoneHeld)
        cache->checkZone();
    // Packs the fields side by side, each factor larger than the highest value of the field added
    // after it (16 for months, 32 for days and hours, 64 for minutes and seconds), so two
    // different times can't share a key.
    const qint64 key = ((((qint64(y) * 16 + mo) * 32 + d) * 32 + h) * 64 + mi) * 64 + s;
    const quint64 seconds = quint64((h * 60 + mi) * 60 + s);
    // At midnight seconds is 0 and the place is the Julian day modulo 32768, so neighbouring days
    // lie side by side. Two times may fall on one place; the key then differs and the newer one
    // replaces the older, which costs time but never gives a wrong date.
    Entry& e = cache->entries[size_t((quint64(date.toJulianDay()) + seconds * 0x9E3779B1ULL) & (Places - 1))];
    if (e.key != key) {
        e.value = wallTime(date, time);
        e.key = key;
    }
    return e.value;
}

} // namespace

StoredDatesZone::StoredDatesZone()
{
    StoredTimes& times = storedTimes();
    // The outermost scope alone looks at TZ; inner ones just count. As the count is per thread, a
    // scope must end on the thread that made it.
    if (times.zoneHeld++ == 0)
        times.checkZone();
}

StoredDatesZone::~StoredDatesZone() { --storedTimes().zoneHeld; }

QDateTime parseDateTime(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return QDateTime();
    {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (readIsoForm(QStringView(text), y, mo, d, h, mi, s))
            return storedWallTime(y, mo, d, h, mi, s);
    }
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?$"));
    static const QRegularExpression us(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{2,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?$"));
    static const QRegularExpression timeOnly(QStringLiteral(
        "^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    // Groups that took no part in a match convert to 0, so a date without a time comes out as
    // midnight.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    QString ampm;
    if (auto m = iso.match(text); m.hasMatch()) {
        y = m.captured(1).toInt(); mo = m.captured(2).toInt(); d = m.captured(3).toInt();
        h = m.captured(4).toInt(); mi = m.captured(5).toInt(); s = m.captured(6).toInt();
    } else if (auto m2 = us.match(text); m2.hasMatch()) {
        mo = m2.captured(1).toInt(); d = m2.captured(2).toInt(); y = m2.captured(3).toInt();
        // Two-digit years split at 30: 29 is 2029 and 30 is 1930. Years of three or four digits
        // are taken as written.
        if (m2.captured(3).size() <= 2)
            y += (y < 30) ? 2000 : 1900;
        h = m2.captured(4).toInt(); mi = m2.captured(5).toInt(); s = m2.captured(6).toInt();
        ampm = m2.captured(7);
    } else if (auto m3 = timeOnly.match(text); m3.hasMatch()) {
        // a time alone is a time on Jet's day zero
        y = 1899; mo = 12; d = 30;
        h = m3.captured(1).toInt(); mi = m3.captured(2).toInt(); s = m3.captured(3).toInt();
        ampm = m3.captured(4);
    } else {
        return QDateTime();
    }
    if (!ampm.isEmpty()) {
        const bool pm = ampm.startsWith(u'p', Qt::CaseInsensitive);
        // 12 is the odd hour: 12:05 AM becomes 0:05 and 12:05 PM stays 12:05, while 1:05 PM
        // becomes 13:05.
        if (h == 12)
            h = pm ? 12 : 0;
        else if (pm && h < 12)
            h += 12; // "23:59PM" reads as 23:59
    }
    // The patterns let 2/30/2026 through; it ends here as an invalid date.
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return wallTime(date, time);
}

// Nothing is trimmed, so a leading blank gives nullopt. The bytes need no terminator, as reading
// stops at size.
std::optional<QDateTime> parseStoredDateTime(const char* bytes, qsizetype size)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readIsoForm(ByteView{bytes, size}, y, mo, d, h, mi, s))
        return std::nullopt;
    return storedWallTime(y, mo, d, h, mi, s);
}

} // namespace db
