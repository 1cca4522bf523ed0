/*
 * Turns the flat token list into nested nodes that a rewrite can edit, and writes them out as SQL
 * again. buildTree counts the nodes of each level, then build recurses once for each "("; Writer
 * walks the result the same way and numbers the parameters as it goes. The nodes' src and blanks
 * are views into the SQL text, which must therefore outlive the tree. A dropped node stays in its
 * vector: Writer, prevSig and nextSig pass over it, but splitItems and isPrimary still count it.
 * The remaining functions answer questions about nodes of one level.
 */
#include "platform/db/SqlTree.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"

#include <cstdint>

namespace db::sql {

namespace {

// Bounds the recursion of build, and so the depth of the tree it hands on: 200 nested parentheses
// pass, the 201st throws.
constexpr int kMaxDepth = 200;

[[noreturn]] void unbalanced(const char* what)
{
    throw DbError(err::Command, QStringLiteral("Syntax error: %1 in the SQL text.").arg(QLatin1String(what)));
}

// The number of nodes of each level, by the index of the "(" that opens it
// (the outermost level at toks.size()), so that each level is allocated once.
std::vector<std::uint32_t> levelSizes(const std::vector<Token>& toks)
{
    // For "f(a, b)" the "(" is token 1 and there are 6 tokens: sizes[6] is 2 (f and the group) and
    // sizes[1] is 3 (a, the comma, b).
    std::vector<std::uint32_t> sizes(toks.size() + 1, 0);
    std::vector<size_t> open{toks.size()};
    for (size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].kind == TokenKind::RParen) {
            // A stray ")" must not remove the outermost level, or back() would read an empty
            // vector. build reports the error.
            if (open.size() > 1)
                open.pop_back();
            continue;
        }
        // Counted before the level opens, since a group is itself one node of the level around it.
        ++sizes[open.back()];
        if (toks[i].kind == TokenKind::LParen)
            open.push_back(i);
    }
    return sizes;
}

// i is shared by all levels: a nested call starts with it one past its "(" and leaves it one past
// the matching ")". The blanks before that ")" go to closeWs, as they belong to the group node of
// the caller.
Nodes build(QStringView text, const std::vector<Token>& toks, const std::vector<std::uint32_t>& sizes, size_t& i,
            int depth, QStringView* closeWs)
{
    if (depth > kMaxDepth)
        unbalanced("parentheses nested too deeply");
    Nodes seq;
    // i - 1 is the index of the "(" just passed, the key levelSizes used.
    seq.reserve(sizes[depth == 0 ? toks.size() : i - 1]);
    while (i < toks.size()) {
        const Token& t = toks[i];
        const QStringView ws = text.mid(t.wsStart, t.pos - t.wsStart);
        if (t.kind == TokenKind::RParen) {
            if (depth == 0)
                unbalanced("unmatched \")\"");
            *closeWs = ws;
            ++i;
            return seq;
        }
        Node n;
        n.ws = ws;
        ++i;
        if (t.kind == TokenKind::LParen) {
            // The parentheses have no nodes of their own; Writer puts them back around the kids.
            n.shape = Shape::Group;
            n.kids = build(text, toks, sizes, i, depth + 1, &n.closeWs);
        } else {
            n.kind = t.kind;
            n.src = text.mid(t.pos, t.len);
            n.national = t.national;
            // Only bare words are looked up, so [select] stays a plain name. role is not set here.
            if (t.kind == TokenKind::Word)
                n.kw = keywordOf(n.src);
        }
        seq.push_back(std::move(n));
    }
    // The tokens ran out inside a group.
    if (depth > 0)
        unbalanced("missing \")\"");
    return seq;
}

struct Writer {
    Engine engine;
    QString out;
    int params = 0;

    // "$" is included because a placeholder such as $1 would otherwise merge with a word next to
    // it.
    static bool joins(QChar c) { return isNameChar(c) || c == u'$'; }

    void put(QStringView ws, QStringView text)
    {
        if (!ws.isEmpty()) {
            out += ws;
        } else if (!out.isEmpty() && !text.isEmpty()) {
            const QChar a = out.back(), b = text.front();
            // Blanks are added for three cases: a word against a word or an opening quote (E'x'
            // would change the literal's meaning), characters that would open a comment, and two
            // equal quotes, since 'a''b' reads as one literal.
            const bool space = (joins(a) && (joins(b) || b == u'\'' || b == u'"'))
                               || (a == u'-' && b == u'-') || (a == u'/' && b == u'*')
                               || (a == b && (a == u'\'' || a == u'"'));
            if (space)
                out += u' ';
        }
        out += text;
    }

    void write(const Nodes& nodes)
    {
        for (const Node& n : nodes) {
            // Its blanks go with it; put adds a space if the neighbours would now run together.
            if (n.dropped)
                continue;
            switch (n.shape) {
            case Shape::Group:
                put(n.ws, u"(");
                write(n.kids);
                put(n.closeWs, u")");
                break;
            case Shape::Composite:
                // Writes the blanks alone. When there are none, the first kid's own put decides
                // whether a space is needed.
                put(n.ws, {});
                write(n.kids);
                break;
            case Shape::Token:
                if (n.kind == TokenKind::Param) {
                    // Numbered while writing, so the numbers follow the order of the output, not
                    // that of the source.
                    put(n.ws, db::detail::dialect(engine).placeholder(++params));
                } else {
                    put(n.ws, n.text());
                }
                break;
            }
        }
    }
};

} // namespace

Node generatedNode(TokenKind kind, QString text, QStringView ws)
{
    Node n;
    n.kind = kind;
    // src stays empty and text() gives out instead, so tests that read src, such as isOp, do not
    // see this text.
    n.generated = true;
    n.replaced = true;
    n.ws = ws;
    n.out = std::move(text);
    if (kind == TokenKind::Word) {
        n.kw = keywordOf(n.out);
        n.role = n.kw;
    }
    return n;
}

Nodes buildTree(QStringView text, const std::vector<Token>& tokens, QStringView* tail)
{
    size_t i = 0;
    QStringView unused;
    Nodes nodes = build(text, tokens, levelSizes(tokens), i, 0, &unused);
    // Without tokens the whole text is the tail.
    const qsizetype end = tokens.empty() ? 0 : tokens.back().pos + tokens.back().len;
    *tail = text.mid(end);
    return nodes;
}

QString writeTree(const Nodes& nodes, QStringView tail, Engine engine, int* parameterCount)
{
    Writer w{engine, {}, 0};
    w.write(nodes);
    // Appended without put: the tail holds blanks, which cannot merge with a token.
    w.out += tail;
    if (parameterCount)
        *parameterCount = w.params;
    return w.out;
}

namespace {

// These words are operands, so isBoundary lets an expression run on across them.
bool isValueKeyword(Keyword k) { return k == Keyword::True || k == Keyword::False || k == Keyword::Null; }

} // namespace

// The node at i is not looked at, so s.size() finds the last node still in use; likewise -1 given
// to nextSig finds the first.
qsizetype prevSig(const Nodes& s, qsizetype i)
{
    for (--i; i >= 0; --i)
        if (!s[size_t(i)].dropped)
            return i;
    return -1;
}

qsizetype nextSig(const Nodes& s, qsizetype i)
{
    for (++i; i < qsizetype(s.size()); ++i)
        if (!s[size_t(i)].dropped)
            return i;
    return -1;
}

bool isComparison(const Node& n)
{
    if (n.shape != Shape::Token || n.kind != TokenKind::Op)
        return false;
    const QStringView s = n.src;
    return s == u"=" || s == u"<>" || s == u"!=" || s == u"<" || s == u">" || s == u"<=" || s == u">=";
}

bool isBoundary(const Node& n)
{
    if (n.shape != Shape::Token)
        return false;
    switch (n.kind) {
    case TokenKind::Comma:
    case TokenKind::Semi:
        return true;
    case TokenKind::Op:
        return isComparison(n);
    case TokenKind::Word:
        // Asks role and not kw, so that a word merely spelled like a keyword, as after a ".", does
        // not end the expression.
        return n.role != Keyword::None && !isValueKeyword(n.role);
    default:
        return false;
    }
}

bool isNameToken(const Node& n)
{
    if (n.shape != Shape::Token)
        return false;
    return n.kind == TokenKind::Bracket || n.kind == TokenKind::DQuote
           || (n.kind == TokenKind::Word && n.kw == Keyword::None && !n.generated);
}

QString unquote(QStringView s)
{
    QString inner;
    inner.reserve(s.size());
    // Needs a non-empty text that still has its quotes: the first character is taken as the
    // delimiter.
    const QChar q = s.front();
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        inner += s[i];
        if (s[i] == q)
            ++i;
    }
    return inner;
}

// Reads src, so a replaced token still gives the name as it was written.
QString nameOf(const Node& n)
{
    switch (n.kind) {
    case TokenKind::Bracket: return n.src.mid(1, n.src.size() - 2).toString();
    case TokenKind::DQuote: return unquote(n.src);
    default: return n.src.toString();
    }
}

QString quoteLiteral(QString text)
{
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

std::vector<std::pair<size_t, size_t>> splitItems(const Nodes& kids)
{
    std::vector<std::pair<size_t, size_t>> items;
    size_t start = 0;
    // Runs one step past the last node to close the last item. "a, b" gives [0, 1) and [2, 3);
    // "a,,b" keeps an empty range in the middle. Commas of nested groups are in those groups' kids
    // and do not split here.
    for (size_t i = 0; i <= kids.size(); ++i) {
        if (i == kids.size() || (kids[i].shape == Shape::Token && kids[i].kind == TokenKind::Comma)) {
            items.emplace_back(start, i);
            start = i + 1;
        }
    }
    // An empty group has no items, rather than one empty item.
    if (items.size() == 1 && items[0].first == items[0].second)
        items.clear();
    return items;
}

void appendNodes(Nodes& to, Nodes& from, size_t b, size_t e, QStringView firstWs)
{
    for (size_t k = b; k < e; ++k) {
        // from keeps its length, with moved-out nodes left in [b, e), so the caller must not read
        // that range again.
        Node n = std::move(from[k]);
        if (k == b)
            n.ws = firstWs;
        to.push_back(std::move(n));
    }
}

// Goes by kind alone, so a keyword counts as well. A ")" needs no case, because build turns it
// into the end of a Group.
bool endsOperand(const Node& n)
{
    if (n.shape != Shape::Token)
        return true;
    switch (n.kind) {
    case TokenKind::Word:
    case TokenKind::Bracket:
    case TokenKind::DQuote:
    case TokenKind::String:
    case TokenKind::Date:
    case TokenKind::Number:
    case TokenKind::Param:
        return true;
    default:
        return false;
    }
}

bool isName(const Node& n)
{
    return n.shape == Shape::Token
           && (n.kind == TokenKind::Word || n.kind == TokenKind::Bracket || n.kind == TokenKind::DQuote);
}

// One literal, name, qualified name, call, CASE or parenthesised group.
bool isPrimary(const Nodes& s, size_t b, size_t e)
{
    // The length decides the form: one node is a value or group, two a call, and a longer odd run
    // a dotted name. An empty range falls to the even test and gives false.
    const size_t len = e - b;
    if (len == 1)
        return s[b].shape != Shape::Token || endsOperand(s[b]);
    if (len == 2)
        return s[b].shape == Shape::Token && s[b].kind == TokenKind::Word && s[b + 1].shape == Shape::Group;
    if (len % 2 == 0)
        return false;
    for (size_t k = b; k < e; ++k) {
        // Odd offsets must hold dots and even ones names, with "*" allowed only at the end: t.*
        // passes, *.c does not.
        const bool dotPlace = (k - b) % 2 == 1;
        if (dotPlace ? !(s[k].shape == Shape::Token && s[k].kind == TokenKind::Dot)
                     : !(isName(s[k]) || (k + 1 == e && s[k].isOp(u'*'))))
            return false;
    }
    return true;
}

} // namespace db::sql
