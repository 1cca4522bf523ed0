/*
 * Copies a text only from its first character that XML cannot hold, and builds the splitting into
 * lines on that same cleaning.
 */
#include "platform/office/XmlText.h"

namespace office {

namespace {

bool lineBreak(char16_t c) { return c == u'\v' || c == u'\f'; }

bool allowed(char16_t c) { return (c >= 0x20 && c != 0xFFFE && c != 0xFFFF) || c == u'\t' || c == u'\n' || c == u'\r'; }

} // namespace

QString XmlSafeText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && allowed(text.at(i).unicode()))
        ++i;
    if (i == text.size())
        return text; // nearly always: nothing to change
    // Everything before `i` has passed the check and is taken over whole.
    QString out = text.left(i);
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (lineBreak(c))
            out += u'\n';
        else if (allowed(c))
            out += QChar(c);
    }
    return out;
}

QStringList XmlTextLines(const QString& text)
{
    QString safe = XmlSafeText(text);
    // CR LF goes first: were CR replaced before it, "a\r\nb" would split into "a", "" and "b"
    // instead of two lines.
    safe.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    safe.replace(u'\r', u'\n');
    return safe.split(u'\n');
}

} // namespace office
