/*
 * Cuts a SQL text into tokens in one pass from left to right. A token holds offsets and no
 * characters, so whoever reads it, tokenInner included, needs the same text again. After the
 * blanks, tokenize picks a branch by the next character or two, and the order of the branches
 * decides what wins. Quoted and bracketed forms find their closing delimiter through
 * scanDelimited. Text that cannot be cut leaves through unreadable as a DbError.
 */
#include "platform/db/SqlTokenizer.h"

#include "platform/db/Error.h"

#include <QString>

namespace db::sql {

// ASCII is settled by comparison, and the Unicode tables are asked from 128 up: "é" belongs to a
// name, "$" and "@" do not.
bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    return c.isLetterOrNumber();
}

namespace {

// ASCII digits alone. A digit of another script passes isNameChar but not this, so it starts a
// word and not a number.
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The no-break space (0xA0) counts as a blank. Other Unicode spaces do not, and become tokens of
// kind Other.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f' || u == '\v' || u == 0xA0;
}

[[noreturn]] void unreadable(const char* what, qsizetype pos)
{
    // pos counts from 0, the message from 1.
    throw DbError(err::Command, QStringLiteral("Syntax error: %1 at character %2 of the SQL text.")
                                    .arg(QLatin1String(what)).arg(pos + 1));
}

// The end (one past the closing delimiter) of a literal that starts at pos
// and is closed by `close`; a doubled delimiter stands for itself.
qsizetype scanDelimited(QStringView s, qsizetype pos, QChar close, bool doubling, const char* what)
{
    for (qsizetype i = pos + 1; i < s.size(); ++i) {
        if (s[i] != close)
            continue;
        // In 'it''s' the quote at 3 is followed by one at 4, so both are passed over and the quote
        // at 6 closes the literal: the result is 7.
        if (doubling && i + 1 < s.size() && s[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    // Reports where the literal opened, since the scan itself has run to the end of the text.
    unreadable(what, pos);
}

// The literals and names closed by a delimiter: what opens them, what
// closes them, whether a doubled delimiter stands for itself.
struct Delimited {
    char16_t open, close;
    TokenKind kind;
    bool doubling;
    const char* unclosed;
};

// The pointer is into a static table, so it stays valid. Null means that the character opens
// nothing, and tokenize goes on to operators and punctuation.
const Delimited* delimitedBy(char16_t open)
{
    static constexpr Delimited kinds[] = {
        {u'\'', u'\'', TokenKind::String, true, "unclosed quotation mark"},
        {u'"', u'"', TokenKind::DQuote, true, "unclosed quotation mark"},
        {u'[', u']', TokenKind::Bracket, false, "unclosed bracket"},
        {u'#', u'#', TokenKind::Date, false, "unclosed date literal"},
    };
    for (const Delimited& d : kinds)
        if (d.open == open)
            return &d;
    return nullptr;
}

} // namespace

std::vector<Token> tokenize(QStringView s)
{
    // A NUL would cut the text short in the engines' C interfaces.
    if (s.contains(QChar(u'\0')))
        unreadable("NUL character", s.indexOf(QChar(u'\0')));
    std::vector<Token> out;
    // A guess of one token to four characters. A wrong guess costs memory or a reallocation, not
    // correctness.
    out.reserve(size_t(s.size() / 4 + 4));
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype wsStart = i;
        while (i < n && isBlank(s[i]))
            ++i;
        // Blanks at the end belong to no token; buildTree hands them back as the tail.
        if (i >= n)
            break;
        // Starts as a one-character token of kind Other, so the branches below set the length only
        // where it can be longer.
        Token t{TokenKind::Other, false, wsStart, i, 1};
        const QChar c = s[i];
        const char16_t u = c.unicode();
        // Must come before the word branch, which would take the N as a name. The quote has to
        // follow at once: N 'x' is a word and then a plain literal.
        if ((u == 'N' || u == 'n') && i + 1 < n && s[i + 1] == u'\'') {
            t.kind = TokenKind::String;
            t.national = true;
            // The scan starts at the quote but the length counts from the N: N'ab' at 0 ends at 5
            // and has length 5.
            t.len = scanDelimited(s, i + 1, u'\'', true, "unclosed quotation mark") - i;
        } else if (isNameChar(c) && !isDigit(c)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(s[j]))
                ++j;
            t.kind = TokenKind::Word;
            t.len = j - i;
        } else if (isDigit(c) || (u == '.' && i + 1 < n && isDigit(s[i + 1]))) {
            qsizetype j = i;
            while (j < n && isDigit(s[j]))
                ++j;
            if (j < n && s[j] == u'.') {
                ++j;
                while (j < n && isDigit(s[j]))
                    ++j;
            }
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                // The exponent is taken only when it has a digit, which is why k runs ahead of j.
                // "1e+5" is one number, while "1e+" gives the number 1, the word e and the
                // operator +.
                if (k < n && isDigit(s[k])) {
                    while (k < n && isDigit(s[k]))
                        ++k;
                    j = k;
                }
            }
            t.kind = TokenKind::Number;
            t.len = j - i;
        } else if (const Delimited* d = delimitedBy(u)) {
            t.kind = d->kind;
            t.len = scanDelimited(s, i, QChar(d->close), d->doubling, d->unclosed) - i;
        } else {
            switch (u) {
            case '?': t.kind = TokenKind::Param; break;
            case ',': t.kind = TokenKind::Comma; break;
            case '.': t.kind = TokenKind::Dot; break;
            case ';': t.kind = TokenKind::Semi; break;
            case '(': t.kind = TokenKind::LParen; break;
            case ')': t.kind = TokenKind::RParen; break;
            case '<':
                t.kind = TokenKind::Op;
                if (i + 1 < n && (s[i + 1] == u'=' || s[i + 1] == u'>'))
                    t.len = 2;
                break;
            case '>':
            case '!':
                t.kind = TokenKind::Op;
                if (i + 1 < n && s[i + 1] == u'=')
                    t.len = 2;
                break;
            case '=': case '+': case '-': case '*': case '/': case '&':
            case '\\': case '^': case '%': case '|': case '~':
                t.kind = TokenKind::Op;
                break;
            default:
                // Keeps kind Other, so an unknown character passes through to the output instead
                // of failing here.
                break;
            }
        }
        out.push_back(t);
        // The length is at least 1 in each branch, so the loop moves on.
        i += t.len;
    }
    return out;
}

QString tokenInner(QStringView text, const Token& t)
{
    QStringView body = text.mid(t.pos, t.len);
    // Drops the N, so that the body starts with its quote and front() below is the delimiter.
    if (t.national)
        body = body.mid(1);
    switch (t.kind) {
    case TokenKind::Bracket:
    case TokenKind::Date:
        return body.mid(1, body.size() - 2).toString();
    case TokenKind::String:
    case TokenKind::DQuote: {
        const QChar q = body.front();
        QString inner;
        inner.reserve(body.size() - 2);
        for (qsizetype i = 1; i + 1 < body.size(); ++i) {
            // Keeps the first quote of a doubled pair and skips the second. The loop stops short
            // of the closing delimiter.
            inner += body[i];
            if (body[i] == q)
                ++i; // a doubled delimiter
        }
        return inner;
    }
    default:
        return body.toString();
    }
}

} // namespace db::sql
