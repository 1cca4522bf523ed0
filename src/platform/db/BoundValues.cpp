#include "platform/db/BoundValues.h"

#include "platform/db/Error.h"

namespace db::detail {

namespace {

bool holdsLoneSurrogate(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

void checkBoundValue(const Value& v, Engine engine)
{
    switch (v.kind()) {
    case Value::Kind::Text: {
        const QString s = v.toString();
        if (s.contains(QChar(0)))
            throw DbError(err::Command, QStringLiteral("A text value holds a NUL character."));
        if (holdsLoneSurrogate(s))
            throw DbError(err::Command, QStringLiteral("A text value holds an incomplete character (a lone UTF-16 surrogate)."));
        break;
    }
    case Value::Kind::Date: {
        const QDateTime d = v.toDateTime();
        if (d.isValid() && (d.date().year() < 100 || d.date().year() > 9999))
            throw DbError(err::TooLong,
                          QStringLiteral("The date %1 is outside the range of dates (the years 100 to 9999).").arg(d.date().toString(Qt::ISODate)));
        break;
    }
    case Value::Kind::Currency: {
        const std::int64_t u = v.toCurrency().units();
        if (engine == Engine::Sqlite && (u > detail::kExactInRealUnits || u < -detail::kExactInRealUnits))
            throw DbError(err::TooLong,
                          QStringLiteral("The amount %1 cannot be stored exactly: amounts up to %2 either way are kept to the fourth decimal.")
                              .arg(v.toCurrency().toString(), Currency::fromUnits(detail::kExactInRealUnits).toString()));
        break;
    }
    default:
        break;
    }
}

bool integerRange(ColumnType type, qint64& low, qint64& high)
{
    switch (type) {
    case ColumnType::Byte: low = 0; high = 255; return true;
    case ColumnType::Integer: low = -32768; high = 32767; return true;
    case ColumnType::Long:
    case ColumnType::AutoNumber: low = INT32_MIN; high = INT32_MAX; return true;
    default: return false;
    }
}

} // namespace db::detail
