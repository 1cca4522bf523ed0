#include "platform/db/SqlRewrite.h"

#include "platform/db/Error.h"
#include "platform/db/SqlDateLiteral.h"
#include "platform/db/SqlTree.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace db {

using namespace sql;

namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool isComparison(const Node& n)
{
    if (n.shape != Shape::Token || n.kind != TokenKind::Op)
        return false;
    const QStringView s = n.src;
    return s == u"=" || s == u"<>" || s == u"!=" || s == u"<" || s == u">" || s == u"<=" || s == u">=";
}

bool isValueKeyword(Keyword k) { return k == Keyword::True || k == Keyword::False || k == Keyword::Null; }

// A clause word, comparison, comma or ";": what an expression ends at.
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
        return n.role != Keyword::None && !isValueKeyword(n.role);
    default:
        return false;
    }
}

// A token that can be a table or column name (before or after the token pass).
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
    const QChar q = s.front();
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        inner += s[i];
        if (s[i] == q)
            ++i;
    }
    return inner;
}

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

bool sameName(const QString& a, const QString& b) { return Catalog::key(a) == Catalog::key(b); }

// The [begin, end) ranges of a group's comma-separated items.
std::vector<std::pair<size_t, size_t>> splitItems(const Nodes& kids)
{
    std::vector<std::pair<size_t, size_t>> items;
    size_t start = 0;
    for (size_t i = 0; i <= kids.size(); ++i) {
        if (i == kids.size() || (kids[i].shape == Shape::Token && kids[i].kind == TokenKind::Comma)) {
            items.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (items.size() == 1 && items[0].first == items[0].second)
        items.clear();
    return items;
}

void append(Nodes& to, Nodes& from, size_t b, size_t e, QStringView firstWs)
{
    for (size_t k = b; k < e; ++k) {
        Node n = std::move(from[k]);
        if (k == b)
            n.ws = firstWs;
        to.push_back(std::move(n));
    }
}

class Rewriter {
public:
    Rewriter(QStringView text, Engine engine, const Catalog& catalog, const std::vector<Token>& tokens)
        : text_(text), engine_(engine), catalog_(catalog), tokens_(tokens) {}

    struct LevelInfo {
        bool text = false;     // the level is one expression that gives text
        bool anyText = false;  // one of its expressions gives text
    };

    LevelInfo level(Nodes& seq, bool composite)
    {
        wrapCase(seq, composite ? 1 : 0);
        rewriteDeletes(seq);
        rewriteTop(seq);
        for (Node& n : seq) {
            if (n.shape == Shape::Token || n.dropped)
                continue;
            const LevelInfo inner = level(n.kids, n.shape == Shape::Composite);
            n.isText = n.shape == Shape::Group ? inner.text : inner.anyText;
            n.anyText = inner.anyText;
        }
        for (qsizetype i = 0; i < qsizetype(seq.size()); ++i) {
            Node& n = seq[size_t(i)];
            if (n.dropped || n.generated || n.shape != Shape::Token)
                continue;
            switch (n.kind) {
            case TokenKind::Word: rewriteWord(seq, i); break;
            case TokenKind::Bracket: rewriteName(n); break;
            case TokenKind::DQuote:
                if (catalog_.canonicalName(nameOf(n)))
                    rewriteName(n);
                else
                    rewriteString(seq, i);
                break;
            case TokenKind::String: rewriteString(seq, i); break;
            case TokenKind::Date: rewriteDate(n); break;
            default: break;
            }
        }
        return expressions(seq);
    }

private:
    // ---- statements -----------------------------------------------------

    // CASE ... END becomes one node, so that it is one operand of & and +.
    void wrapCase(Nodes& seq, size_t from)
    {
        for (size_t i = from; i < seq.size(); ++i) {
            if (!seq[i].isWord(Keyword::Case) || seq[i].generated)
                continue;
            int depth = 0;
            size_t j = i;
            for (; j < seq.size(); ++j) {
                if (seq[j].isWord(Keyword::Case))
                    ++depth;
                else if (seq[j].isWord(Keyword::End) && --depth == 0)
                    break;
            }
            if (j == seq.size())
                return; // no END: the engine reports it
            Node comp;
            comp.shape = Shape::Composite;
            comp.ws = seq[i].ws;
            comp.kids.assign(std::make_move_iterator(seq.begin() + qsizetype(i)),
                             std::make_move_iterator(seq.begin() + qsizetype(j) + 1));
            comp.kids.front().ws = {};
            seq.erase(seq.begin() + qsizetype(i) + 1, seq.begin() + qsizetype(j) + 1);
            seq[i] = std::move(comp);
        }
    }

    void rewriteDeletes(Nodes& seq)
    {
        for (size_t i = 0; i < seq.size(); ++i)
            if (seq[i].isWord(Keyword::Delete) && !seq[i].generated)
                rewriteDelete(seq, qsizetype(i));
    }

    // DELETE * FROM t, DELETE t.* FROM t, DELETE t FROM t -> DELETE FROM t;
    // DELETE t WHERE ... -> DELETE FROM t WHERE ...; and the joined form
    // DELETE t FROM <sources> WHERE <condition> -> DELETE FROM t WHERE
    // EXISTS (SELECT 1 FROM <sources> WHERE <condition>), or, for the
    // condition a.x = t.y, DELETE FROM t WHERE t.y IN (SELECT a.x FROM <sources>).
    void rewriteDelete(Nodes& seq, qsizetype i)
    {
        const qsizetype j = nextSig(seq, i);
        if (j < 0)
            return;
        if (seq[size_t(j)].isOp(u'*')) {
            seq[size_t(j)].dropped = true;
            return;
        }
        if (!isNameToken(seq[size_t(j)]))
            return;
        const qsizetype k = nextSig(seq, j);
        if (k >= 0 && seq[size_t(k)].shape == Shape::Token && seq[size_t(k)].kind == TokenKind::Dot) {
            const qsizetype star = nextSig(seq, k);
            if (star >= 0 && seq[size_t(star)].isOp(u'*'))
                seq[size_t(j)].dropped = seq[size_t(k)].dropped = seq[size_t(star)].dropped = true;
            return;
        }
        if (k < 0 || seq[size_t(k)].isWord(Keyword::Where)
            || (seq[size_t(k)].shape == Shape::Token && seq[size_t(k)].kind == TokenKind::Semi)) {
            seq.insert(seq.begin() + j, generatedNode(TokenKind::Word, QStringLiteral("FROM"), seq[size_t(j)].ws));
            seq[size_t(j) + 1].ws = kSpace;
            return;
        }
        if (!seq[size_t(k)].isWord(Keyword::From))
            return;

        // the sources run to WHERE or the end of the statement
        size_t where = 0, end = seq.size();
        for (size_t m = size_t(k) + 1; m < seq.size(); ++m) {
            if (seq[m].shape == Shape::Token && seq[m].kind == TokenKind::Semi) {
                end = m;
                break;
            }
            if (!where && seq[m].isWord(Keyword::Where))
                where = m;
        }
        const size_t sourcesEnd = where ? where : end;
        const QString target = nameOf(seq[size_t(j)]);
        const qsizetype firstSource = nextSig(seq, k);
        if (firstSource < 0 || size_t(firstSource) >= sourcesEnd)
            return;
        const qsizetype afterFirst = nextSig(seq, firstSource);
        if (afterFirst < 0 || size_t(afterFirst) >= sourcesEnd) {
            if (isNameToken(seq[size_t(firstSource)]) && sameName(nameOf(seq[size_t(firstSource)]), target)) {
                seq[size_t(j)].dropped = true;
                return;
            }
        }

        Nodes repl;
        repl.push_back(generatedNode(TokenKind::Word, QStringLiteral("FROM")));
        Node targetNode = seq[size_t(j)];
        targetNode.ws = kSpace;
        repl.push_back(std::move(targetNode));
        repl.push_back(generatedNode(TokenKind::Word, QStringLiteral("WHERE")));

        Node sub;
        sub.shape = Shape::Group;
        sub.ws = kSpace;
        std::optional<std::pair<size_t, size_t>> keys; // (target side, source side) of t.y = a.x
        if (where) {
            std::vector<size_t> cond;
            for (size_t m = where + 1; m < end; ++m)
                if (!seq[m].dropped)
                    cond.push_back(m);
            auto qualified = [&](size_t at) {
                return isNameToken(seq[cond[at]]) && seq[cond[at + 1]].kind == TokenKind::Dot
                       && seq[cond[at + 1]].shape == Shape::Token && isNameToken(seq[cond[at + 2]]);
            };
            if (cond.size() == 7 && qualified(0) && qualified(4) && seq[cond[3]].isOp(u'=')) {
                const bool leftIsTarget = sameName(nameOf(seq[cond[0]]), target);
                const bool rightIsTarget = sameName(nameOf(seq[cond[4]]), target);
                if (leftIsTarget != rightIsTarget)
                    keys = leftIsTarget ? std::pair{cond[0], cond[4]} : std::pair{cond[4], cond[0]};
            }
        }
        sub.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("SELECT"), {}));
        if (keys) {
            // copies of t . y and a . x
            auto copyKey = [&](Nodes& to, size_t at) {
                size_t m = at;
                int copied = 0;
                for (; copied < 3; ++m) {
                    if (seq[m].dropped)
                        continue;
                    Node n = seq[m];
                    n.ws = copied == 0 ? kSpace : QStringView();
                    to.push_back(std::move(n));
                    ++copied;
                }
            };
            Nodes before;
            copyKey(before, keys->first);
            before.push_back(generatedNode(TokenKind::Word, QStringLiteral("IN")));
            copyKey(sub.kids, keys->second);
            sub.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("FROM")));
            append(sub.kids, seq, size_t(firstSource), sourcesEnd, kSpace);
            for (Node& n : before)
                repl.push_back(std::move(n));
        } else {
            repl.push_back(generatedNode(TokenKind::Word, QStringLiteral("EXISTS")));
            sub.kids.push_back(generatedNode(TokenKind::Number, QStringLiteral("1")));
            sub.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("FROM")));
            append(sub.kids, seq, size_t(firstSource), sourcesEnd, kSpace);
            if (where) {
                sub.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("WHERE")));
                const qsizetype c = nextSig(seq, qsizetype(where));
                if (c >= 0 && size_t(c) < end)
                    append(sub.kids, seq, size_t(c), end, kSpace);
            }
        }
        repl.push_back(std::move(sub));
        seq.erase(seq.begin() + j, seq.begin() + qsizetype(end));
        seq.insert(seq.begin() + j, std::make_move_iterator(repl.begin()), std::make_move_iterator(repl.end()));
    }

    // SELECT [DISTINCT] TOP n ... -> SELECT [DISTINCT] ... LIMIT n, the LIMIT
    // at the end of that SELECT (after its ORDER BY).
    void rewriteTop(Nodes& seq)
    {
        for (size_t i = 0; i < seq.size(); ++i) {
            if (!seq[i].isWord(Keyword::Select))
                continue;
            qsizetype t = nextSig(seq, qsizetype(i));
            if (t >= 0 && (seq[size_t(t)].isWord(Keyword::Distinct) || seq[size_t(t)].isWord(Keyword::All)
                           || seq[size_t(t)].isWord(Keyword::Distinctrow)))
                t = nextSig(seq, t);
            if (t < 0 || !seq[size_t(t)].isWord(Keyword::Top))
                continue;
            const qsizetype n = nextSig(seq, t);
            if (n < 0 || seq[size_t(n)].shape != Shape::Token || seq[size_t(n)].kind != TokenKind::Number)
                continue;
            const qsizetype after = nextSig(seq, n);
            if (after >= 0 && seq[size_t(after)].isWord(Keyword::Percent))
                continue;
            seq[size_t(t)].dropped = seq[size_t(n)].dropped = true;
            size_t end = size_t(n) + 1;
            while (end < seq.size()
                   && !(seq[end].shape == Shape::Token && seq[end].kind == TokenKind::Semi)
                   && !seq[end].isWord(Keyword::Union) && !seq[end].isWord(Keyword::Except)
                   && !seq[end].isWord(Keyword::Intersect))
                ++end;
            const QString count = seq[size_t(n)].src.toString();
            seq.insert(seq.begin() + qsizetype(end), generatedNode(TokenKind::Word, QStringLiteral("LIMIT")));
            seq.insert(seq.begin() + qsizetype(end) + 1, generatedNode(TokenKind::Number, count));
            i = end + 1;
        }
    }

    // ---- tokens ---------------------------------------------------------

    void rewriteWord(Nodes& seq, qsizetype i)
    {
        Node& n = seq[size_t(i)];
        const qsizetype p = prevSig(seq, i), q = nextSig(seq, i);
        const auto isDot = [&](qsizetype at) {
            return at >= 0 && seq[size_t(at)].shape == Shape::Token && seq[size_t(at)].kind == TokenKind::Dot;
        };
        const bool qualified = isDot(p) || isDot(q);
        const bool call = q >= 0 && seq[size_t(q)].shape == Shape::Group && !qualified;
        if (n.kw != Keyword::None && !qualified
            && !(call && (n.kw == Keyword::Left || n.kw == Keyword::Right))) {
            n.role = n.kw;
            if (n.kw == Keyword::True || n.kw == Keyword::False) {
                n.out = n.kw == Keyword::True ? QStringLiteral("1") : QStringLiteral("0");
                n.replaced = true;
            } else if (n.kw == Keyword::Is) {
                rewriteIsBoolean(seq, i);
            }
            return;
        }
        if (call) {
            // INSERT INTO t (columns): a table, not a function
            const bool tableFirst = p >= 0
                                    && (seq[size_t(p)].isWord(Keyword::Into) || seq[size_t(p)].isWord(Keyword::Insert)
                                        || seq[size_t(p)].isWord(Keyword::Table) || seq[size_t(p)].isWord(Keyword::On));
            if (!tableFirst) {
                rewriteFunction(seq, i, q);
                return;
            }
        }
        rewriteName(n);
    }

    // x IS [NOT] TRUE: PostgreSQL has no IS TRUE for a 0/1 column.
    void rewriteIsBoolean(Nodes& seq, qsizetype i)
    {
        if (engine_ != Engine::Postgres)
            return;
        const qsizetype q = nextSig(seq, i);
        if (q < 0)
            return;
        const bool negated = seq[size_t(q)].isWord(Keyword::Not);
        const qsizetype v = negated ? nextSig(seq, q) : q;
        if (v < 0 || !(seq[size_t(v)].isWord(Keyword::True) || seq[size_t(v)].isWord(Keyword::False)))
            return;
        seq[size_t(i)].out = negated ? QStringLiteral("IS DISTINCT FROM") : QStringLiteral("IS NOT DISTINCT FROM");
        seq[size_t(i)].replaced = true;
        if (negated)
            seq[size_t(q)].dropped = true;
    }

    void rewriteFunction(Nodes& seq, qsizetype i, qsizetype g)
    {
        Node& fn = seq[size_t(i)];
        const QStringView name = fn.src;
        const auto is = [&](const char16_t* s) { return name.compare(QStringView(s), Qt::CaseInsensitive) == 0; };
        const auto rename = [&](const char* to) {
            fn.out = QLatin1String(to);
            fn.replaced = true;
        };
        Node& args = seq[size_t(g)];
        if (is(u"LEN")) {
            rename("length");
        } else if (is(u"UCASE") || is(u"UPPER")) {
            rename("ucase");
        } else if (is(u"LCASE") || is(u"LOWER")) {
            rename("lcase");
        } else if (is(u"NZ")) {
            rename("COALESCE");
        } else if (is(u"ISNULL")) {
            const auto items = splitItems(args.kids);
            if (items.size() == 2) {
                rename("COALESCE");
            } else if (items.size() == 1) {
                // Jet's IsNull(x): a test
                Node test;
                test.shape = Shape::Group;
                test.ws = fn.ws;
                test.kids = std::move(args.kids);
                test.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("IS")));
                test.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("NULL")));
                args.dropped = true;
                seq[size_t(i)] = std::move(test);
            }
        } else if (is(u"IIF")) {
            const auto items = splitItems(args.kids);
            if (items.size() != 3)
                return;
            Node expr;
            expr.shape = Shape::Composite;
            expr.ws = fn.ws;
            expr.isText = rangeText(args.kids, items[1].first, items[1].second)
                          || rangeText(args.kids, items[2].first, items[2].second);
            static const char* const words[] = {"WHEN", "THEN", "ELSE"};
            // IIF(flag, ...): a Yes/No column alone is a number, not a condition
            const auto [cb, ce] = items[0];
            const bool bareName = isPrimary(args.kids, cb, ce) && args.kids[cb].shape == Shape::Token
                                  && (isName(args.kids[cb]) || args.kids[cb].kind == TokenKind::Param)
                                  && !(ce - cb == 2);
            expr.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("CASE"), {}));
            for (size_t a = 0; a < 3; ++a) {
                expr.kids.push_back(generatedNode(TokenKind::Word, QLatin1String(words[a])));
                append(expr.kids, args.kids, items[a].first, items[a].second, kSpace);
                if (a == 0 && bareName) {
                    expr.kids.push_back(generatedNode(TokenKind::Op, QStringLiteral("<>")));
                    expr.kids.push_back(generatedNode(TokenKind::Number, QStringLiteral("0")));
                }
            }
            expr.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("END")));
            args.dropped = true;
            seq[size_t(i)] = std::move(expr);
        }
    }

    // PostgreSQL: a schema name in its canonical spelling, quoted; another
    // bracketed name quoted as written; another bare word left to fold.
    void rewriteName(Node& n)
    {
        if (engine_ != Engine::Postgres)
            return;
        const QString name = nameOf(n);
        if (const auto canonical = catalog_.canonicalName(name)) {
            n.out = quoteIdentifier(*canonical, Engine::Postgres);
            n.replaced = true;
        } else if (n.kind != TokenKind::Word) {
            n.out = quoteIdentifier(name, Engine::Postgres);
            n.replaced = true;
        }
    }

    // 'text', N'text' and Jet's "text": LIKE patterns with * and ? take % and
    // _; a month/day/year date becomes the stored form.
    void rewriteString(Nodes& seq, qsizetype i)
    {
        Node& n = seq[size_t(i)];
        QString inner = unquote(n.national ? n.src.mid(1) : n.src);
        bool changed = n.national || n.kind == TokenKind::DQuote;
        n.kind = TokenKind::String;
        const qsizetype p = prevSig(seq, i);
        if (p >= 0 && seq[size_t(p)].isWord(Keyword::Like)) {
            if (!inner.contains(u'%') && !inner.contains(u'_')
                && (inner.contains(u'*') || inner.contains(u'?'))) {
                inner.replace(u'*', u'%').replace(u'?', u'_');
                changed = true;
            }
        } else if (!inner.isEmpty() && inner.size() <= 40 && isDigit(inner.front())
                   && (inner.contains(u'/') || inner.contains(u'-'))) {
            DateLiteralForm form;
            if (const auto stored = parseDateLiteral(inner, &form); stored && form.hasDate && *stored != inner) {
                const std::optional<ColumnType> partner = partnerType(seq, i);
                const bool convert = form.monthFirst ? (!partner || *partner == ColumnType::DateTime)
                                                     : (partner && *partner == ColumnType::DateTime);
                if (convert) {
                    inner = *stored;
                    changed = true;
                }
            }
        }
        if (changed) {
            n.out = quoteLiteral(std::move(inner));
            n.replaced = true;
        }
    }

    void rewriteDate(Node& n)
    {
        const auto stored = parseDateLiteral(n.src.mid(1, n.src.size() - 2));
        if (!stored)
            throw DbError(err::Command, QStringLiteral("Syntax error in date %1 in the SQL text.").arg(n.src));
        n.out = engine_ == Engine::Postgres ? QLatin1String("TIMESTAMP ") + quoteLiteral(*stored)
                                            : quoteLiteral(*stored);
        n.replaced = true;
    }

    // ---- names and types -------------------------------------------------

    const std::vector<const CatalogTable*>& statementTables()
    {
        if (!tables_) {
            tables_.emplace();
            for (const Token& t : tokens_) {
                if (t.kind != TokenKind::Word && t.kind != TokenKind::Bracket && t.kind != TokenKind::DQuote)
                    continue;
                Node probe;
                probe.kind = t.kind;
                probe.src = text_.mid(t.pos, t.len);
                if (const CatalogTable* table = catalog_.table(nameOf(probe));
                    table && std::find(tables_->begin(), tables_->end(), table) == tables_->end())
                    tables_->push_back(table);
            }
        }
        return *tables_;
    }

    // The column a (qualified) name means: in the qualifying table, else in the
    // first table of the statement that has it.
    const CatalogColumn* columnOf(const QString& qualifier, const QString& column)
    {
        if (!qualifier.isEmpty())
            if (const CatalogTable* t = catalog_.table(qualifier))
                return t->column(column);
        for (const CatalogTable* t : statementTables())
            if (const CatalogColumn* c = t->column(column))
                return c;
        return nullptr;
    }

    bool columnIsText(const QString& qualifier, const QString& column)
    {
        if (const CatalogColumn* c = columnOf(qualifier, column))
            return c->type == ColumnType::Text || c->type == ColumnType::Memo;
        return catalog_.isTextColumn(column);
    }

    // The type of the column on the other side of a comparison with seq[i].
    std::optional<ColumnType> partnerType(const Nodes& seq, qsizetype i)
    {
        const auto isDot = [&](qsizetype at) {
            return at >= 0 && seq[size_t(at)].shape == Shape::Token && seq[size_t(at)].kind == TokenKind::Dot;
        };
        const auto typeOf = [&](qsizetype column, qsizetype qualifier) -> std::optional<ColumnType> {
            if (column < 0 || !isNameToken(seq[size_t(column)]))
                return std::nullopt;
            QString q;
            if (qualifier >= 0 && isNameToken(seq[size_t(qualifier)]))
                q = nameOf(seq[size_t(qualifier)]);
            const QString name = nameOf(seq[size_t(column)]);
            if (const CatalogColumn* c = columnOf(q, name))
                return c->type;
            if (catalog_.isTextColumn(name))
                return ColumnType::Text;
            return std::nullopt;
        };
        const qsizetype p = prevSig(seq, i);
        if (p >= 0 && isComparison(seq[size_t(p)])) {
            const qsizetype c = prevSig(seq, p);
            const qsizetype d = c >= 0 ? prevSig(seq, c) : -1;
            return typeOf(c, isDot(d) ? prevSig(seq, d) : -1);
        }
        const qsizetype q = nextSig(seq, i);
        if (q >= 0 && isComparison(seq[size_t(q)])) {
            const qsizetype first = nextSig(seq, q);
            const qsizetype d = first >= 0 ? nextSig(seq, first) : -1;
            if (isDot(d))
                return typeOf(nextSig(seq, d), first);
            return typeOf(first, -1);
        }
        return std::nullopt;
    }

    // ---- expressions -----------------------------------------------------

    static bool endsOperand(const Node& n)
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

    static bool isName(const Node& n)
    {
        return n.shape == Shape::Token
               && (n.kind == TokenKind::Word || n.kind == TokenKind::Bracket || n.kind == TokenKind::DQuote);
    }

    // One literal, name, qualified name, call, CASE or parenthesised group.
    static bool isPrimary(const Nodes& s, size_t b, size_t e)
    {
        const size_t len = e - b;
        if (len == 1)
            return s[b].shape != Shape::Token || endsOperand(s[b]);
        if (len == 2)
            return s[b].shape == Shape::Token && s[b].kind == TokenKind::Word && s[b + 1].shape == Shape::Group;
        if (len % 2 == 0)
            return false;
        for (size_t k = b; k < e; ++k) {
            const bool dotPlace = (k - b) % 2 == 1;
            if (dotPlace ? !(s[k].shape == Shape::Token && s[k].kind == TokenKind::Dot)
                         : !(isName(s[k]) || (k + 1 == e && s[k].isOp(u'*'))))
                return false;
        }
        return true;
    }

    bool functionText(const Node& fn, const Node& args) const
    {
        static const char16_t* const textFunctions[] = {
            u"ucase", u"lcase", u"upper", u"lower", u"trim", u"ltrim", u"rtrim", u"concat", u"substr",
            u"substring", u"mid", u"left", u"right", u"replace", u"format", u"cstr",
        };
        const QStringView name = fn.text();
        if (name.compare(u"COALESCE", Qt::CaseInsensitive) == 0)
            return args.anyText;
        for (const char16_t* t : textFunctions)
            if (name.compare(QStringView(t), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    bool operandText(const Nodes& s, size_t b, size_t e)
    {
        if (b >= e || !isPrimary(s, b, e))
            return false;
        const size_t len = e - b;
        const Node& n = s[b];
        if (len == 2)
            return functionText(n, s[b + 1]);
        if (len == 1) {
            if (n.shape != Shape::Token)
                return n.isText;
            if (n.kind == TokenKind::String)
                return true;
            if (n.kind == TokenKind::Word && n.role != Keyword::None)
                return false;
            return isName(n) && columnIsText({}, nameOf(n));
        }
        if (s[e - 1].isOp(u'*'))
            return false;
        return columnIsText(nameOf(s[e - 3]), nameOf(s[e - 1]));
    }

    // A comparison operand that is one string expression.
    bool rangeText(const Nodes& s, size_t b, size_t e)
    {
        for (size_t k = b; k < e; ++k)
            if (s[k].shape == Shape::Token && s[k].kind == TokenKind::Op && s[k].replaced && s[k].out == u"||")
                return true;
        return operandText(s, b, e);
    }

    // Splits the level at its clause words, comparisons and commas and
    // rewrites & and + in each expression between them.
    LevelInfo expressions(Nodes& seq)
    {
        std::erase_if(seq, [](const Node& n) { return n.dropped; });
        Nodes out;
        out.reserve(seq.size() + 4);
        LevelInfo info;
        bool single = true, lastText = false;
        size_t start = 0;
        for (size_t i = 0; i <= seq.size(); ++i) {
            if (i < seq.size() && !isBoundary(seq[i]))
                continue;
            lastText = expression(seq, start, i, out);
            info.anyText = info.anyText || lastText;
            if (i < seq.size()) {
                out.push_back(std::move(seq[i]));
                single = false;
            }
            start = i + 1;
        }
        seq = std::move(out);
        info.text = single && lastText;
        return info;
    }

    // Jet's a & b & c (Null as "") -> concat(a, b, c); & binds looser than
    // the arithmetic operators, so each operand goes through additive().
    bool expression(Nodes& seq, size_t b, size_t e, Nodes& out)
    {
        std::vector<size_t> amps;
        for (size_t k = b; k < e; ++k)
            if (seq[k].isOp(u'&'))
                amps.push_back(k);
        bool emptyOperand = false;
        for (size_t a = 0; a < amps.size(); ++a)
            emptyOperand = emptyOperand || amps[a] == (a ? amps[a - 1] + 1 : b);
        if (!amps.empty() && (emptyOperand || amps.back() + 1 == e))
            amps.clear(); // not an expression the rewrite can read: left to the engine
        if (amps.empty()) {
            Nodes part(std::make_move_iterator(seq.begin() + qsizetype(b)),
                       std::make_move_iterator(seq.begin() + qsizetype(e)));
            const bool text = additive(part);
            std::move(part.begin(), part.end(), std::back_inserter(out));
            return text;
        }
        out.push_back(generatedNode(TokenKind::Word, QStringLiteral("concat"), seq[b].ws));
        Node args;
        args.shape = Shape::Group;
        args.generated = true;
        size_t from = b;
        amps.push_back(e);
        for (size_t a = 0; a < amps.size(); ++a) {
            Nodes part(std::make_move_iterator(seq.begin() + qsizetype(from)),
                       std::make_move_iterator(seq.begin() + qsizetype(amps[a])));
            additive(part);
            part.front().ws = a ? kSpace : QStringView();
            if (a)
                args.kids.push_back(generatedNode(TokenKind::Comma, QStringLiteral(","), {}));
            std::move(part.begin(), part.end(), std::back_inserter(args.kids));
            from = amps[a] + 1;
        }
        out.push_back(std::move(args));
        return true;
    }

    // T-SQL's + between texts (Null propagates) -> ||, when an operand is a
    // text literal or text column; otherwise + stays arithmetic. Operands
    // that are not one primary go in parentheses, since || binds tighter
    // than * and / on SQLite.
    bool additive(Nodes& part)
    {
        if (part.empty())
            return false;
        std::vector<size_t> plus;
        for (size_t k = 1; k < part.size(); ++k) {
            if (!(part[k].isOp(u'+') || part[k].isOp(u'-')) || !endsOperand(part[k - 1]))
                continue;
            if (part[k].isOp(u'-'))
                return false; // mixed with subtraction: arithmetic
            plus.push_back(k);
        }
        if (plus.empty())
            return operandText(part, 0, part.size());
        plus.push_back(part.size());
        bool text = false;
        size_t from = 0;
        for (size_t p : plus) {
            if (p == from)
                return false;
            text = text || operandText(part, from, p);
            from = p + 1;
        }
        if (!text)
            return false;
        Nodes res;
        res.reserve(part.size() + 4);
        from = 0;
        for (size_t p : plus) {
            if (isPrimary(part, from, p)) {
                std::move(part.begin() + qsizetype(from), part.begin() + qsizetype(p), std::back_inserter(res));
            } else {
                Node wrap;
                wrap.shape = Shape::Group;
                wrap.generated = true;
                wrap.ws = part[from].ws;
                part[from].ws = {};
                wrap.kids.assign(std::make_move_iterator(part.begin() + qsizetype(from)),
                                 std::make_move_iterator(part.begin() + qsizetype(p)));
                res.push_back(std::move(wrap));
            }
            if (p < part.size()) {
                Node& op = part[p];
                op.out = QStringLiteral("||");
                op.replaced = true;
                res.push_back(std::move(op));
            }
            from = p + 1;
        }
        part = std::move(res);
        return true;
    }

    QStringView text_;
    Engine engine_;
    const Catalog& catalog_;
    const std::vector<Token>& tokens_;
    std::optional<std::vector<const CatalogTable*>> tables_;
};

} // namespace

RewrittenSql rewriteSql(QStringView text, Engine engine, const Catalog& catalog)
{
    const std::vector<Token> tokens = tokenize(text);
    QStringView tail;
    Nodes nodes = buildTree(text, tokens, &tail);
    Rewriter(text, engine, catalog, tokens).level(nodes, false);
    RewrittenSql result;
    result.sql = writeTree(nodes, tail, engine, &result.parameterCount);
    return result;
}

QString quoteIdentifier(QStringView name, Engine engine)
{
    QString s = name.toString();
    if (engine == Engine::Sqlite && !s.contains(u']'))
        return QLatin1Char('[') + s + QLatin1Char(']');
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace db
