// The entry points of the rewrite and its pass over the tokens of a level:
// keywords, names, functions and literals.
#include "platform/db/SqlRewrite.h"

#include "platform/db/Error.h"
#include "platform/db/SqlDateLiteral.h"
#include "platform/db/SqlRewriter.h"

#include <algorithm>

namespace db {

namespace sql {

namespace {

// Matches the digits that parseDateLiteral accepts; QChar::isDigit would also take those of other
// scripts.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

} // namespace

namespace {

// Parentheses (at most 200 deep) and CASE ... END inside one another.
constexpr int kMaxLevelDepth = 400;

} // namespace

Rewriter::LevelInfo Rewriter::level(Nodes& seq, bool composite)
{
    // Levels recurse through levelAt, so this limit turns extreme nesting into an error before it
    // can exhaust the stack.
    if (depth_ >= kMaxLevelDepth)
        throw DbError(err::Command, QStringLiteral("Syntax error: the SQL text is nested too deeply."));
    ++depth_;
    const LevelInfo info = levelAt(seq, composite);
    --depth_;
    return info;
}

// Works from the inside out. The CASE, DELETE and TOP steps come first, then every nested level is
// finished, then this level's own tokens, and expressions() sees the result last. Because the
// inner levels are done first, rewriteFunction can move a call's arguments into a new node without
// visiting them again.
Rewriter::LevelInfo Rewriter::levelAt(Nodes& seq, bool composite)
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
        // Nodes are marked as dropped rather than erased, so the indexes held here and in the
        // helpers stay good. An earlier turn of this loop may have dropped a node further on, such
        // as the NOT after IS.
        if (n.dropped || n.generated || n.shape != Shape::Token)
            continue;
        switch (n.kind) {
        case TokenKind::Word: rewriteWord(seq, i); break;
        case TokenKind::Bracket: rewriteName(n); break;
        case TokenKind::DQuote:
            // Double quotes can enclose a name or a Jet string; the text is a name if the catalog
            // knows it.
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

// Decides whether a word acts as a keyword, a function or a name, from its nearest significant
// neighbours. Next to a dot it is a name or part of one, so Order in t.Order is not a keyword.
void Rewriter::rewriteWord(Nodes& seq, qsizetype i)
{
    Node& n = seq[size_t(i)];
    const qsizetype p = prevSig(seq, i), q = nextSig(seq, i);
    const auto isDot = [&](qsizetype at) {
        return at >= 0 && seq[size_t(at)].shape == Shape::Token && seq[size_t(at)].kind == TokenKind::Dot;
    };
    const bool qualified = isDot(p) || isDot(q);
    const bool call = q >= 0 && seq[size_t(q)].shape == Shape::Group && !qualified;
    // LEFT and RIGHT are join words in LEFT JOIN but functions in Left(x, 3); the group that
    // follows tells them apart.
    if (n.kw != Keyword::None && !qualified
        && !(call && (n.kw == Keyword::Left || n.kw == Keyword::Right))) {
        n.role = n.kw;
        if (n.kw == Keyword::True || n.kw == Keyword::False) {
            n.out = n.kw == Keyword::True ? QStringLiteral("1") : QStringLiteral("0");
            n.replaced = true;
        } else if (n.kw == Keyword::Is) {
            // Looks ahead at the TRUE or FALSE, which this pass turns into 1 or 0 on a later turn.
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
void Rewriter::rewriteIsBoolean(Nodes& seq, qsizetype i)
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
    // x IS NOT TRUE becomes x IS DISTINCT FROM 1, and x IS TRUE becomes x IS NOT DISTINCT FROM 1.
    // A plain = or <> would give null for a null x, where the IS test gives false or true.
    seq[size_t(i)].out = negated ? QStringLiteral("IS DISTINCT FROM") : QStringLiteral("IS NOT DISTINCT FROM");
    seq[size_t(i)].replaced = true;
    if (negated)
        seq[size_t(q)].dropped = true;
}

// seq[i] is the function's name and seq[g] its argument group. A function not listed here stays as
// written, as do ISNULL and IIF with an unexpected number of arguments.
void Rewriter::rewriteFunction(Nodes& seq, qsizetype i, qsizetype g)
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
        // Neither SQLite nor PostgreSQL has a built-in ucase or lcase, so the database connection
        // must provide them.
        rename("ucase");
    } else if (is(u"LCASE") || is(u"LOWER")) {
        rename("lcase");
    } else if (is(u"NZ")) {
        rename("COALESCE");
    } else if (is(u"ISNULL")) {
        // The argument count picks the meaning: ISNULL(x, 0) becomes COALESCE(x, 0), while
        // IsNull(x) becomes (x IS NULL).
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
            // The arguments now live in the new group, which takes the place of the name; the old
            // group must not be written as well.
            args.dropped = true;
            seq[size_t(i)] = std::move(test);
        }
    } else if (is(u"IIF")) {
        // Each item is a range of indexes in args.kids, its end excluded. IIF(a > 1, 'x', 'y')
        // becomes CASE WHEN a > 1 THEN 'x' ELSE 'y' END.
        const auto items = splitItems(args.kids);
        if (items.size() != 3)
            return;
        Node expr;
        expr.shape = Shape::Composite;
        expr.ws = fn.ws;
        // One text branch is enough to make the whole expression count as text.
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
            appendNodes(expr.kids, args.kids, items[a].first, items[a].second, kSpace);
            // PostgreSQL refuses a number as a condition, so IIF(Flag, 1, 0) becomes CASE WHEN
            // Flag <> 0 THEN 1 ELSE 0 END.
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
void Rewriter::rewriteName(Node& n)
{
    // SQLite accepts [name] and ignores ASCII case in names, so they need no change there.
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
void Rewriter::rewriteString(Nodes& seq, qsizetype i)
{
    Node& n = seq[size_t(i)];
    QString inner = unquote(n.national ? n.src.mid(1) : n.src);
    // N'...' and "..." have to be written again as plain quoted literals even if their text stays
    // the same.
    bool changed = n.national || n.kind == TokenKind::DQuote;
    n.kind = TokenKind::String;
    const qsizetype p = prevSig(seq, i);
    if (p >= 0 && seq[size_t(p)].isWord(Keyword::Like)) {
        // A pattern that already has % or _ is taken to be in SQL form and kept: 'a*' becomes
        // 'a%', but 'a_*' is unchanged.
        if (!inner.contains(u'%') && !inner.contains(u'_')
            && (inner.contains(u'*') || inner.contains(u'?'))) {
            inner.replace(u'*', u'%').replace(u'?', u'_');
            changed = true;
        }
    } else if (!inner.isEmpty() && inner.size() <= 40 && isAsciiDigit(inner.front())
               && (inner.contains(u'/') || inner.contains(u'-'))) {
        DateLiteralForm form;
        if (const auto stored = parseDateLiteral(inner, &form); stored && form.hasDate && *stored != inner) {
            const std::optional<ColumnType> partner = partnerType(seq, i);
            // A month-first date is converted unless the other side is known not to be a DateTime
            // column; '3/15/2006' against a Text column stays. A year-first one is converted only
            // against a known DateTime column, where '2006-03-15' becomes '2006-03-15 00:00:00'.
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

void Rewriter::rewriteDate(Node& n)
{
    // The first and last characters are the delimiters. Unlike a quoted string, this token can
    // only be a date, so a text that doesn't parse is an error. #14:05# gives 1899-12-30 14:05:00.
    const auto stored = parseDateLiteral(n.src.mid(1, n.src.size() - 2));
    if (!stored)
        throw DbError(err::Command, QStringLiteral("Syntax error in date %1 in the SQL text.").arg(n.src));
    n.out = engine_ == Engine::Postgres ? QLatin1String("TIMESTAMP ") + quoteLiteral(*stored)
                                        : quoteLiteral(*stored);
    n.replaced = true;
}

// Built on first use and kept for the rest of the statement. It scans the original tokens, not the
// tree, so subqueries count too, and a token that merely shares a table's name is included. Tables
// stand in order of first appearance, without repeats; the pointers belong to the catalog.
const std::vector<const CatalogTable*>& Rewriter::statementTables()
{
    if (!tables_) {
        tables_.emplace();
        for (const Token& t : tokens_) {
            const QStringView src = text_.mid(t.pos, t.len);
            const CatalogTable* table = nullptr;
            if (t.kind == TokenKind::Word)
                table = catalog_.table(src);
            else if (t.kind == TokenKind::Bracket)
                table = catalog_.table(src.mid(1, src.size() - 2));
            else if (t.kind == TokenKind::DQuote)
                table = catalog_.table(unquote(src));
            if (table && std::find(tables_->begin(), tables_->end(), table) == tables_->end())
                tables_->push_back(table);
        }
    }
    return *tables_;
}

// The column a (qualified) name means: in the qualifying table, else in the
// first table of the statement that has it.
const CatalogColumn* Rewriter::columnOf(const QString& qualifier, const QString& column)
{
    // A qualifier that names a table settles the matter, even if that table lacks the column. One
    // the catalog doesn't know, such as an alias, falls through to the statement's tables.
    if (!qualifier.isEmpty())
        if (const CatalogTable* t = catalog_.table(qualifier))
            return t->column(column);
    for (const CatalogTable* t : statementTables())
        if (const CatalogColumn* c = t->column(column))
            return c;
    return nullptr;
}

bool Rewriter::columnIsText(const QString& qualifier, const QString& column)
{
    // The catalog-wide answer is used only when no column was found, since the same name may have
    // different types in different tables.
    if (const CatalogColumn* c = columnOf(qualifier, column))
        return c->type == ColumnType::Text || c->type == ColumnType::Memo;
    return catalog_.isTextColumn(column);
}

// The type of the column on the other side of a comparison with seq[i].
std::optional<ColumnType> Rewriter::partnerType(const Nodes& seq, qsizetype i)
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
    // In o.Date = '3/15/2006' the walk goes left from the literal over =, Date and the dot to o.
    // Once a comparison stands on the left, the right side is not tried.
    if (p >= 0 && isComparison(seq[size_t(p)])) {
        const qsizetype c = prevSig(seq, p);
        const qsizetype d = c >= 0 ? prevSig(seq, c) : -1;
        return typeOf(c, isDot(d) ? prevSig(seq, d) : -1);
    }
    const qsizetype q = nextSig(seq, i);
    if (q >= 0 && isComparison(seq[size_t(q)])) {
        const qsizetype first = nextSig(seq, q);
        const qsizetype d = first >= 0 ? nextSig(seq, first) : -1;
        // To the right the qualifier comes first: in '3/15/2006' = o.Date the first name is the
        // qualifier if a dot follows, otherwise the column itself.
        if (isDot(d))
            return typeOf(nextSig(seq, d), first);
        return typeOf(first, -1);
    }
    return std::nullopt;
}

} // namespace sql

using namespace sql;

// Runs the whole rewrite: tokens, tree, changes in place, then text. The tokens and nodes refer to
// `text` by position or view, so it must stay alive until writeTree returns.
RewrittenSql rewriteSql(QStringView text, Engine engine, const Catalog& catalog)
{
    const std::vector<Token> tokens = tokenize(text);
    QStringView tail;
    Nodes nodes = buildTree(text, tokens, &tail);
    // A new Rewriter for each call keeps the nesting depth and the list of tables from carrying
    // over to another statement.
    Rewriter(text, engine, catalog, tokens).level(nodes, false);
    RewrittenSql result;
    result.sql = writeTree(nodes, tail, engine, &result.parameterCount);
    return result;
}

} // namespace db
