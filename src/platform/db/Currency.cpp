/*
 * Converts money between signed 64-bit counts of ten-thousandths and doubles, typed text, plain
 * text and display text. The text conversions work on an unsigned magnitude and keep the sign
 * apart, because INT64_MIN has no positive counterpart in 64 signed bits. Out-of-range doubles are
 * clamped, while out-of-range text is refused with nullopt.
 */
#include "platform/db/Currency.h"

#include <climits>
#include <cmath>

namespace db {

Currency Currency::fromDouble(double v)
{
    const double scaled = std::round(v * double(Scale));
    if (std::isnan(scaled))
        return Currency();
    // beyond the range: the nearest end, never the other sign
    if (scaled >= 9223372036854775807.0)
        return fromUnits(INT64_MAX);
    if (scaled <= -9223372036854775808.0)
        return fromUnits(INT64_MIN);
    // Only values strictly inside the 64-bit range get this far; casting a NaN or a larger double
    // would be undefined behaviour.
    return fromUnits(std::int64_t(scaled));
}

std::optional<Currency> Currency::parse(const QString& input)
{
    QString t = input.trimmed();
    bool negative = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(u'-')) {
        negative = !negative;
        t = t.mid(1).trimmed();
    } else if (t.startsWith(u'+')) {
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(u'$'))
        t = t.mid(1).trimmed();
    if (t.startsWith(u'-')) { // "$-12"
        negative = !negative;
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;

    // magnitudes in unsigned 64 bits, checked against the range at the end
    std::uint64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    bool seenDigit = false, seenPoint = false;
    for (QChar ch : t) {
        // Commas before the point are skipped wherever they stand; one after the point fails the
        // digit test below.
        if (ch == u',' && !seenPoint)
            continue;
        if (ch == u'.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!ch.isDigit())
            return std::nullopt;
        const int d = ch.digitValue();
        seenDigit = true;
        if (!seenPoint) {
            whole = whole * 10 + d;
            // Bounds the whole part at 922337203685478, so the multiplication by Scale further
            // down cannot overflow 64 unsigned bits.
            if (whole > std::uint64_t(INT64_MAX / Scale) + 1)
                return std::nullopt;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            // Only the fifth decimal decides the rounding; later ones must still be digits.
            // "1.23456" gives frac 2345 and roundDigit 6, hence 12346 units.
            ++fracDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    // Brings the decimals up to ten-thousandths: "12.5" has frac 5, which becomes 5000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    std::uint64_t units = whole * std::uint64_t(Scale) + std::uint64_t(frac);
    if (roundDigit >= 5)
        ++units;
    const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    if (units > limit)
        return std::nullopt;
    if (!negative)
        return fromUnits(std::int64_t(units));
    // Subtracting one before the cast keeps a magnitude of 2^63 within range, so INT64_MIN is
    // reached without overflow.
    return fromUnits(units == 0 ? 0 : -std::int64_t(units - 1) - 1);
}

QString Currency::toString() const
{
    const bool neg = units_ < 0;
    const std::uint64_t a = neg ? std::uint64_t(-(units_ + 1)) + 1 : std::uint64_t(units_);
    QString frac = QString::number(a % Scale).rightJustified(4, u'0');
    // Drops trailing zeros down to two decimals: 12345000 units print as "1234.50".
    while (frac.size() > 2 && frac.endsWith(u'0'))
        frac.chop(1);
    return (neg ? QStringLiteral("-") : QString()) + QString::number(a / Scale) + u'.' + frac;
}

QString Currency::toMoneyText() const
{
    const bool neg = units_ < 0;
    std::uint64_t a = neg ? std::uint64_t(-(units_ + 1)) + 1 : std::uint64_t(units_);
    // 12345 units become 123 cents and 12350 become 124.
    a = (a + 50) / 100; // cents, half away from zero
    // written backwards from the cents: at most "-$", 15 digits, 4 commas, ".00"
    char16_t buf[32];
    char16_t* const end = buf + 32;
    char16_t* p = end;
    const unsigned cents = unsigned(a % 100);
    *--p = char16_t(u'0' + cents % 10);
    *--p = char16_t(u'0' + cents / 10);
    *--p = u'.';
    std::uint64_t whole = a / 100;
    // A comma is written only once another digit is due, so 123456 becomes "123,456" with none in
    // front. Zero still gets its one digit.
    for (int digits = 0;; ++digits) {
        if (digits > 0 && digits % 3 == 0)
            *--p = u',';
        *--p = char16_t(u'0' + whole % 10);
        whole /= 10;
        if (!whole)
            break;
    }
    *--p = u'$';
    if (neg)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

} // namespace db
