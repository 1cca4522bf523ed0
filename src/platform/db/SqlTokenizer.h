#pragma once
// Splits a Jet or T-SQL text into tokens: words, [bracketed] and
// "double-quoted" names, 'text' literals, #date# literals, numbers, "?"
// placeholders, operators and punctuation. Each token remembers the blanks
// before it, so that a rewrite can give the text back as it was written.
#include <QStringView>

#include <cstdint>
#include <vector>

namespace db::sql {

enum class TokenKind : std::uint8_t {
    Word,     // bare name or keyword
    Bracket,  // [name]
    DQuote,   // "..." (a text on Jet, a name on T-SQL)
    String,   // '...', also N'...'
    Date,     // #...#
    Number,
    Param,    // ?
    Op,       // = <> != < > <= >= + - * / & \ ^ % | ~
    Comma,
    Dot,
    Semi,
    LParen,
    RParen,
    Other,    // any other single character
};

struct Token {
    TokenKind kind;
    bool national = false;      // N'...'
    qsizetype wsStart = 0;      // blanks before the token: [wsStart, pos)
    qsizetype pos = 0;
    qsizetype len = 0;
};

// Throws DbError(err::Command) for an unclosed quote, bracket or date, and
// for a NUL character anywhere.
std::vector<Token> tokenize(QStringView text);

// The characters of a name or literal without its delimiters, doubled
// delimiters made single ([a] -> a, "a""b" -> a"b, 'it''s' -> it's).
QString tokenInner(QStringView text, const Token& t);

// Letters, digits and "_": the characters of a bare name.
bool isNameChar(QChar c);

} // namespace db::sql
