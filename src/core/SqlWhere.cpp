/*
 * Collects conditions into one WHERE text and their values into a parameter list, kept in the same
 * order as the question marks. LikePrefixPattern and PrefixRange turn a typed prefix into the
 * values addPrefix binds.
 */
#include "core/SqlWhere.h"

namespace core {

void SqlWhere::add(const QString& condition)
{
    // Conditions are joined bare, so one that contains OR must bring its own parentheses.
    text_ += (text_.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condition;
}

void SqlWhere::addPrefix(const QString& column, const QString& typed)
{
    QString low, high;
    // Typed "Sm" binds "sm" and "sn" here, then "Sm%" for the LIKE.
    if (PrefixRange(typed, low, high)) {
        add(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?"));
        params_.emplace_back(low);
        params_.emplace_back(high);
    }
    add(column + QStringLiteral(" LIKE ? ESCAPE '\\'"));
    params_.emplace_back(LikePrefixPattern(typed));
}

void SqlWhere::addEqualsOrNull(const QString& column, const db::Value& value)
{
    // In SQL "= NULL" is not true even for a NULL column, hence the separate form.
    if (value.isNull()) {
        add(column + QStringLiteral(" IS NULL"));
        return;
    }
    add(column + QStringLiteral(" = ?"));
    params_.emplace_back(value.toString());
}

QString LikePrefixPattern(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    out += u'%';
    return out;
}

bool PrefixRange(const QString& prefix, QString& low, QString& high)
{
    if (prefix.isEmpty())
        return false;
    // both engines compare texts folded to lower case, so the range is the
    // prefix up to its last letter lowered and that letter's successor
    low = prefix;
    for (QChar& c : low)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    // A final "Z" is already "z" here, so high then ends in "{".
    const char16_t last = low.back().unicode();
    if (last >= 0x7F)
        return false;
    high = low;
    high.back() = QChar(char16_t(last + 1));
    return true;
}

} // namespace core
