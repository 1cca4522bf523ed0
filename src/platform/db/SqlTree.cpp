#include "platform/db/SqlTree.h"

#include "platform/db/Error.h"

namespace db::sql {

namespace {

constexpr int kMaxDepth = 200;

[[noreturn]] void unbalanced(const char* what)
{
    throw DbError(err::Command, QStringLiteral("Syntax error: %1 in the SQL text.").arg(QLatin1String(what)));
}

Nodes build(QStringView text, const std::vector<Token>& toks, size_t& i, int depth, QStringView* closeWs)
{
    if (depth > kMaxDepth)
        unbalanced("parentheses nested too deeply");
    Nodes seq;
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
            n.shape = Shape::Group;
            n.kids = build(text, toks, i, depth + 1, &n.closeWs);
        } else {
            n.kind = t.kind;
            n.src = text.mid(t.pos, t.len);
            n.national = t.national;
            if (t.kind == TokenKind::Word)
                n.kw = keywordOf(n.src);
        }
        seq.push_back(std::move(n));
    }
    if (depth > 0)
        unbalanced("missing \")\"");
    return seq;
}

struct Writer {
    Engine engine;
    QString out;
    int params = 0;

    static bool joins(QChar c) { return isNameChar(c) || c == u'$'; }

    void put(QStringView ws, QStringView text)
    {
        if (!ws.isEmpty()) {
            out += ws;
        } else if (!out.isEmpty() && !text.isEmpty()) {
            const QChar a = out.back(), b = text.front();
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
            if (n.dropped)
                continue;
            switch (n.shape) {
            case Shape::Group:
                put(n.ws, u"(");
                write(n.kids);
                put(n.closeWs, u")");
                break;
            case Shape::Composite:
                put(n.ws, {});
                write(n.kids);
                break;
            case Shape::Token:
                if (n.kind == TokenKind::Param) {
                    ++params;
                    if (engine == Engine::Postgres) {
                        const QString numbered = QLatin1Char('$') + QString::number(params);
                        put(n.ws, numbered);
                    } else {
                        put(n.ws, u"?");
                    }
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
    Nodes nodes = build(text, tokens, i, 0, &unused);
    const qsizetype end = tokens.empty() ? 0 : tokens.back().pos + tokens.back().len;
    *tail = text.mid(end);
    return nodes;
}

QString writeTree(const Nodes& nodes, QStringView tail, Engine engine, int* parameterCount)
{
    Writer w{engine, {}, 0};
    w.write(nodes);
    w.out += tail;
    if (parameterCount)
        *parameterCount = w.params;
    return w.out;
}

} // namespace db::sql
