#pragma once
// The tokens of a SQL text as a tree of parenthesised groups, which the
// rewrite edits in place and then writes out again. Internal to the rewrite.
#include "platform/db/SqlKeywords.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/SqlTokenizer.h"

#include <QString>
#include <vector>

namespace db::sql {

enum class Shape : std::uint8_t {
    Token,
    Group,      // ( kids )
    Composite,  // kids written without parentheses (CASE ... END)
};

struct Node {
    Shape shape = Shape::Token;
    TokenKind kind = TokenKind::Other;
    Keyword kw = Keyword::None;     // the keyword the word spells
    Keyword role = Keyword::None;   // the keyword it acts as here (not after or before a ".")
    bool generated = false;         // made by the rewrite: not rewritten again
    bool dropped = false;
    bool replaced = false;          // `out` stands for the token
    bool national = false;          // N'...'
    bool isText = false;            // Group/Composite: one expression giving text
    bool anyText = false;           // Group: one of its comma-separated items gives text
    QStringView src;                // the token as written
    QStringView ws;                 // blanks before it
    QStringView closeWs;            // Group: blanks before ")"
    QString out;
    std::vector<Node> kids;

    bool isWord(Keyword k) const { return shape == Shape::Token && kind == TokenKind::Word && kw == k; }
    bool isOp(char16_t c) const
    {
        return shape == Shape::Token && kind == TokenKind::Op && src.size() == 1 && src[0] == c;
    }
    QStringView text() const { return replaced ? QStringView(out) : src; }
};
using Nodes = std::vector<Node>;

inline constexpr QStringView kSpace = u" ";

// A node made by the rewrite: a word (keyword or function name), number or
// operator with the given text.
Node generatedNode(TokenKind kind, QString text, QStringView ws = kSpace);

// The tree of a tokenised text; `tail` gets the blanks after the last token.
// Throws DbError(err::Command) for unbalanced parentheses.
Nodes buildTree(QStringView text, const std::vector<Token>& tokens, QStringView* tail);

// Writes the tree out; "?" becomes $1, $2, ... on PostgreSQL. Adds a blank
// where two tokens would otherwise run together into another token (two
// words, "--", "/*", two literals, E'...').
QString writeTree(const Nodes& nodes, QStringView tail, Engine engine, int* parameterCount);

} // namespace db::sql
