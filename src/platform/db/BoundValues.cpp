/*
 * Checks values and their number before a statement is run, and gives the limits of the
 * whole-number column types. The checks return nothing when all is well and throw a DbError
 * otherwise, so a caller must make them before it writes. No state is kept; the engine matters
 * only for amounts.
 */
#include "platform/db/BoundValues.h"

#include "platform/db/Error.h"

namespace db::detail {

namespace {

enum class TextFault { None, Nul, LoneSurrogate };

// One pass over the text: NUL or a surrogate that is not half of a pair.
TextFault textFault(const QString& s)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == 0)
            return TextFault::Nul;
        // Code units outside the surrogate range D800 to DFFF are whole characters.
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        // A high surrogate followed by a low one is one character, so both are passed over: D83D
        // DE00 is accepted, while DE00 alone, or D83D at the end of the text, falls through to the
        // fault.
        if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        // the NUL message wins when the text holds both
        for (qsizetype k = i + 1; k < n; ++k)
            if (p[k] == 0)
                return TextFault::Nul;
        return TextFault::LoneSurrogate;
    }
    return TextFault::None;
}

} // namespace

DbError parameterCountError(int parameters, std::size_t values)
{
    return DbError(err::Command,
                   QStringLiteral("The statement has %1 parameters; %2 values were given.").arg(parameters).arg(values));
}

void checkParameterCount(int parameters, std::size_t values)
{
    // Too many values are refused just as too few are.
    if (values != std::size_t(parameters))
        throw parameterCountError(parameters, values);
}

void checkBoundValue(const Value& v, Engine engine)
{
    switch (v.kind()) {
    case Value::Kind::Text: {
        switch (textFault(v.toString())) {
        case TextFault::Nul: throw DbError(err::Command, QStringLiteral("A text value holds a NUL character."));
        case TextFault::LoneSurrogate:
            throw DbError(err::Command, QStringLiteral("A text value holds an incomplete character (a lone UTF-16 surrogate)."));
        case TextFault::None: break;
        }
        break;
    }
    case Value::Kind::Date: {
        const QDateTime d = v.toDateTime();
        // An invalid date passes this check. The years 100 and 9999 are themselves allowed; 31
        // December of the year 99 is refused and shown as 0099-12-31.
        if (d.isValid() && (d.date().year() < 100 || d.date().year() > 9999)) {
            // written out by hand: the ISO form has no text for such a year
            const QDate day = d.date();
            const QString text = QStringLiteral("%1-%2-%3")
                                     .arg(day.year(), 4, 10, QLatin1Char('0'))
                                     .arg(day.month(), 2, 10, QLatin1Char('0'))
                                     .arg(day.day(), 2, 10, QLatin1Char('0'));
            throw DbError(err::TooLong, QStringLiteral("The date %1 is outside the range of dates (the years 100 to 9999).").arg(text));
        }
        break;
    }
    case Value::Kind::Currency: {
        const std::int64_t u = v.toCurrency().units();
        // The limit is 2^51 - 1 units of 1/10,000, so on SQLite 225179981368.5247 passes and
        // 225179981368.5248 is refused, and likewise below zero. Other engines skip this test.
        if (engine == Engine::Sqlite && (u > detail::kExactInRealUnits || u < -detail::kExactInRealUnits))
            throw DbError(err::TooLong,
                          QStringLiteral("The amount %1 cannot be stored exactly: amounts up to %2 either way are kept to the fourth decimal.")
                              .arg(v.toCurrency().toString(), Currency::fromUnits(detail::kExactInRealUnits).toString()));
        break;
    }
    // The other kinds have nothing to check here; whole numbers are not held against integerRange.
    default:
        break;
    }
}

// Both ends of the range are included. For other types low and high are left untouched, so they
// may be read only after a true answer.
bool integerRange(ColumnType type, qint64& low, qint64& high)
{
    switch (type) {
    case ColumnType::Byte: low = 0; high = 255; return true;
    case ColumnType::Integer: low = -32768; high = 32767; return true;
    case ColumnType::Long:
    // AutoNumber shares the signed 32-bit range of Long, negative IDs included.
    case ColumnType::AutoNumber: low = INT32_MIN; high = INT32_MAX; return true;
    default: return false;
    }
}

} // namespace db::detail
