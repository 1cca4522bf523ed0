#pragma once
// The tokens of a SQL text as a tree of parenthesised groups, which the
// rewrite edits in place and then writes out again. Internal to the rewrite.
#include "platform/db/SqlKeywords.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/SqlTokenizer.h"

#include <QString>
#include <utility>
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

// ---- reading the nodes of one level -------------------------------------

// The previous or next node that is not dropped; -1 when there is none.
qsizetype prevSig(const Nodes& s, qsizetype i);
qsizetype nextSig(const Nodes& s, qsizetype i);

bool isComparison(const Node& n);            // = <> != < > <= >=
// A clause word, comparison, comma or ";": what an expression ends at.
bool isBoundary(const Node& n);
// A token that can name a table or column: a bracketed or quoted name, or a
// bare word that is no keyword.
bool isNameToken(const Node& n);
bool isName(const Node& n);                  // any word, bracketed or quoted name
bool endsOperand(const Node& n);             // a value, name or group
// One literal, name, qualified name (t.c, t.*), call, CASE or group.
bool isPrimary(const Nodes& s, size_t b, size_t e);

// The name a name token stands for, without its delimiters.
QString nameOf(const Node& n);
// The text of a quoted token ('..' or ".."), doubled quotes made single.
QString unquote(QStringView quoted);
QString quoteLiteral(QString text);          // 'text' with quotes doubled

// The [begin, end) ranges of a group's comma-separated items.
std::vector<std::pair<size_t, size_t>> splitItems(const Nodes& kids);
// Moves from[b, e) to the end of `to`, the first node with the blanks given.
void appendNodes(Nodes& to, Nodes& from, size_t b, size_t e, QStringView firstWs);

} // namespace db::sql
