/*
 * Escapes text for SQL built by hand and takes the brackets off names, by plain character edits
 * without parsing.
 */
#include "core/SqlText.h"

namespace core {

QString QuoteSQL(const QString& text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

QString QuoteSQLLikePrefix(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    out += u'\'';
    for (const QChar c : text) {
        // The backslash is escaped too, since the ESCAPE clause makes it the escape character: a_b
        // becomes 'a\_b%'.
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        else if (c == u'\'')
            out += u'\'';
        out += c;
    }
    out += QStringLiteral("%' ESCAPE '\\'");
    return out;
}

QString StripBrackets(const QString& name)
{
    QString out = name;
    if (out.startsWith(u'['))
        out.remove(0, 1);
    if (out.endsWith(u']'))
        out.chop(1);
    return out;
}

} // namespace core
