/*
 * Splits a SELECT text into two queries: one that reads only the row keys, and the head of one
 * that reads full rows for a given set of keys. The text is cut into tokens, the top level's
 * clauses are located, a key is picked from the select list and ORDER BY is checked; a failure at
 * any step means no plan. The new queries are then joined from stretches of the original text, so
 * its spelling and its "?" order stay. Plans and refusals alike are kept per thread by query text.
 */
#include "platform/ui/KeysetQuery.h"

#include "platform/db/Error.h"
#include "platform/db/SqlKeywords.h"
#include "platform/db/SqlTokenizer.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace ui {

namespace {

using db::sql::Keyword;
using db::sql::Token;
using db::sql::TokenKind;

// Holds references only, so the text and the token list must outlive it. Positions are token
// indexes, and ranges leave out their end.
struct Reader {
    const QString& sql;
    const std::vector<Token>& toks;

    QStringView text(const Token& t) const { return QStringView(sql).mid(t.pos, t.len); }
    Keyword keyword(size_t i) const
    {
        const Token& t = toks[i];
        if (t.kind != TokenKind::Word)
            return Keyword::None;
        // a word next to a "." is a name (T.Order, Order.x)
        if ((i > 0 && toks[i - 1].kind == TokenKind::Dot) || (i + 1 < toks.size() && toks[i + 1].kind == TokenKind::Dot))
            return Keyword::None;
        return db::sql::keywordOf(text(t));
    }
    bool isName(size_t i) const
    {
        const Token& t = toks[i];
        // A bracketed or quoted token is a name even if it spells a keyword; a bare word is one
        // only when it is not read as a keyword.
        return t.kind == TokenKind::Bracket || t.kind == TokenKind::DQuote
            || (t.kind == TokenKind::Word && keyword(i) == Keyword::None);
    }
    QString nameOf(size_t i) const
    {
        const Token& t = toks[i];
        return t.kind == TokenKind::Word ? text(t).toString() : db::sql::tokenInner(sql, t);
    }
    bool isStar(size_t i) const { return toks[i].kind == TokenKind::Op && text(toks[i]) == u"*"; }
    bool isId(size_t i) const { return isName(i) && nameOf(i).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; }
    // The text from the start of token b to the end of token e - 1.
    QString span(size_t b, size_t e) const
    {
        // The range must hold at least one token, as toks[e - 1] is read. Spaces and comments
        // between the tokens are copied along.
        const qsizetype start = toks[b].pos;
        return sql.mid(start, toks[e - 1].pos + toks[e - 1].len - start);
    }

    // The [begin, end) ranges of the comma-separated items of [b, e) at depth 0.
    std::vector<std::pair<size_t, size_t>> items(size_t b, size_t e) const
    {
        std::vector<std::pair<size_t, size_t>> out;
        int depth = 0;
        size_t start = b;
        for (size_t i = b; i < e; ++i) {
            if (toks[i].kind == TokenKind::LParen)
                ++depth;
            else if (toks[i].kind == TokenKind::RParen)
                --depth;
            else if (depth == 0 && toks[i].kind == TokenKind::Comma) {
                out.emplace_back(start, i);
                start = i + 1;
            }
        }
        // The last item has no comma after it. "a, F(b, c), d" gives three items, and an empty
        // range gives one empty item.
        out.emplace_back(start, e);
        return out;
    }
};

} // namespace

QString KeysetQuery::pageSql(int count) const
{
    QString s = pageHead;
    s.reserve(pageHead.size() + 3 * count);
    // Closes the "IN (" that pageHead leaves open: a count of 3 adds "?, ?, ?)".
    for (int i = 0; i < count; ++i)
        s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    s += u')';
    return s;
}

namespace {

// Where the top level's FROM, WHERE and ORDER BY start, and whether FROM
// joins tables; none for a statement a keyset cannot page.
struct Clauses {
    // Token indexes, with 0 for an absent clause: token 0 is SELECT, so no clause can start there.
    // end is one past the last token.
    size_t from = 0, where = 0, order = 0, end = 0;
    bool joined = false;
};

std::optional<Clauses> topLevelClauses(const Reader& r, const std::vector<Token>& toks)
{
    const size_t n = toks.size();
    size_t from = 0, where = 0, order = 0;
    int depth = 0;
    bool joined = false;
    for (size_t i = 1; i < n; ++i) {
        const TokenKind k = toks[i].kind;
        if (k == TokenKind::LParen) {
            ++depth;
            continue;
        }
        if (k == TokenKind::RParen) {
            // A ")" before its "(" is refused at once, even if the totals would balance later.
            if (--depth < 0)
                return std::nullopt;
            continue;
        }
        if (k == TokenKind::Semi)
            return std::nullopt;
        const Keyword w = r.keyword(i);
        // Tested before the depth check, so a join in parentheses, as in FROM (a INNER JOIN b ON
        // ...), counts as well. A JOIN in the select list or after WHERE does not.
        if (w == Keyword::Join && from && !where && !order)
            joined = true;
        if (depth > 0)
            continue;
        switch (w) {
        case Keyword::From:
            if (!from)
                from = i;
            break;
        case Keyword::Where:
            // Clauses must come once and in the order FROM, WHERE, ORDER BY, since the text is
            // later cut at these positions.
            if (!from || where || order)
                return std::nullopt;
            where = i;
            break;
        case Keyword::Order:
            if (!from || order || i + 1 >= n || r.keyword(i + 1) != Keyword::By)
                return std::nullopt;
            order = i;
            break;
        // Grouping, set operations, row limits and DISTINCT give results that change when the
        // select list is swapped for the key or an IN test is added.
        case Keyword::Group:
        case Keyword::Having:
        case Keyword::Union:
        case Keyword::Intersect:
        case Keyword::Except:
        case Keyword::Limit:
        case Keyword::Offset:
        case Keyword::Into:
        case Keyword::Distinct:
        case Keyword::Distinctrow:
        case Keyword::Top:
        case Keyword::All:
        case Keyword::Percent:
            return std::nullopt;
        default:
            break;
        }
    }
    // FROM at 1 would mean an empty select list, and 0 means no FROM at all.
    if (depth != 0 || from < 2)
        return std::nullopt;
    const size_t fromEnd = where ? where : order ? order : n;
    // Each clause needs some content. For SELECT ID FROM T, from is 2 and fromEnd is 4, which
    // passes; with WHERE at 3 there would be no table. ORDER BY takes two tokens, hence the + 2.
    if (fromEnd <= from + 1 || (where && (order ? order : n) <= where + 1) || (order && n <= order + 2))
        return std::nullopt;
    // d cannot drop below 0: FROM stands at depth 0 and the loop above has refused unbalanced
    // parentheses.
    for (size_t i = from + 1, d = 0; i < fromEnd; ++i) {
        if (toks[i].kind == TokenKind::LParen)
            ++d;
        else if (toks[i].kind == TokenKind::RParen)
            --d;
        else if (d == 0 && toks[i].kind == TokenKind::Comma)
            joined = true; // FROM a, b
    }
    return Clauses{from, where, order, n, joined};
}

// The key, the first "*", "T.*", "ID" or "T.ID" of the select list, and the
// list's aliases; no key when the list has none or takes a parameter.
QString selectKey(const Reader& r, const std::vector<Token>& toks, const Clauses& c, QStringList& aliases)
{
    const size_t from = c.from;
    const bool joined = c.joined;
    QString key;
    // The keys query drops the select list, so a "?" in it would leave the two queries needing
    // different values.
    for (size_t i = 1; i < from; ++i)
        if (toks[i].kind == TokenKind::Param)
            return {};
    for (const auto& [b, e] : r.items(1, from)) {
        size_t end = e;
        // The item is cut before its AS, so T.ID AS Nr still yields the key T.ID while Nr joins
        // the aliases.
        for (size_t i = b; i + 1 < e; ++i)
            if (r.keyword(i) == Keyword::As && r.isName(i + 1)) {
                aliases << r.nameOf(i + 1);
                end = i;
                break;
            }
        // Once a key is found, later items are still visited for their aliases.
        if (!key.isEmpty() || end <= b)
            continue;
        const size_t len = end - b;
        // A bare * or ID is taken only from a single table, as a join could have several ID
        // columns. With a join the key needs its table's name: T.* gives T.[ID].
        if (len == 1 && (r.isStar(b) || r.isId(b)) && !joined)
            key = r.isStar(b) ? QStringLiteral("[ID]") : r.span(b, end);
        else if (len == 3 && r.isName(b) && toks[b + 1].kind == TokenKind::Dot && (r.isStar(b + 2) || r.isId(b + 2)))
            key = r.isStar(b + 2) ? r.span(b, b + 1) + QStringLiteral(".[ID]") : r.span(b, end);
    }
    return key;
}

// ORDER BY must not name a column by its alias or its position.
bool orderNamesColumns(const Reader& r, const std::vector<Token>& toks, const Clauses& c, const QStringList& aliases)
{
    const size_t order = c.order, n = c.end;
    if (order) {
        // The page query has no ORDER BY, so a "?" here would belong to the keys query alone.
        for (size_t i = order + 2; i < n; ++i)
            if (toks[i].kind == TokenKind::Param)
                return false;
        for (const auto& [b, e] : r.items(order + 2, n)) {
            if (e > b && toks[b].kind == TokenKind::Number)
                return false;
            for (size_t i = b; i < e; ++i) {
                // A name next to a dot is a table or its column, not an alias, and is passed over.
                if (!r.isName(i) || (i > b && toks[i - 1].kind == TokenKind::Dot)
                    || (i + 1 < e && toks[i + 1].kind == TokenKind::Dot))
                    continue;
                // The keys query has no select list to define the alias, so sorting by it would
                // fail or mean another column.
                if (aliases.contains(r.nameOf(i), Qt::CaseInsensitive))
                    return false;
            }
        }
    }
    return true;
}

std::optional<KeysetQuery> makePlan(const QString& sql)
{
    std::vector<Token> toks;
    try {
        toks = db::sql::tokenize(sql);
    } catch (const db::DbError&) {
        return std::nullopt;
    }
    size_t n = toks.size();
    // One closing semicolon is dropped, since text is added after the last clause; any other is
    // refused by topLevelClauses.
    if (n > 0 && toks[n - 1].kind == TokenKind::Semi)
        --n;
    toks.resize(n);
    const Reader r{sql, toks};
    // The shortest query that can be paged, SELECT ID FROM T, has four tokens.
    if (n < 4 || r.keyword(0) != Keyword::Select)
        return std::nullopt;
    const std::optional<Clauses> c = topLevelClauses(r, toks);
    if (!c)
        return std::nullopt;
    const size_t from = c->from, where = c->where, order = c->order;
    const bool joined = c->joined;
    const size_t fromEnd = where ? where : order ? order : n;
    QStringList aliases;
    const QString key = selectKey(r, toks, *c, aliases);
    if (key.isEmpty() || !orderNamesColumns(r, toks, *c, aliases))
        return std::nullopt;

    const QString columns = r.span(1, from);
    const QString fromText = r.span(from, fromEnd);
    const QString whereText = where ? r.span(where + 1, order ? order : n) : QString();
    const QString orderText = order ? r.span(order, n) : QString();

    KeysetQuery q;
    q.key = key;
    q.oneTable = !joined;
    // SELECT Name, ID FROM T WHERE A = ? ORDER BY Name gives the keys query SELECT ID FROM T WHERE
    // A = ? ORDER BY Name and the page head SELECT ID, Name, ID FROM T WHERE (A = ?) AND ID IN (.
    q.keysSql = QStringLiteral("SELECT ") + key + u' ' + fromText;
    if (where)
        q.keysSql += QStringLiteral(" WHERE ") + whereText;
    if (order)
        q.keysSql += u' ' + orderText;
    // There is no ORDER BY here, so a page's rows come in no set order; the leading key column
    // tells which row is which.
    q.pageHead = QStringLiteral("SELECT ") + key + QStringLiteral(", ") + columns + u' ' + fromText + QStringLiteral(" WHERE ");
    // The parentheses keep an OR in the query's own condition from escaping the key test.
    if (where)
        q.pageHead += u'(' + whereText + QStringLiteral(") AND ");
    q.pageHead += key + QStringLiteral(" IN (");
    return q;
}

} // namespace

std::optional<KeysetQuery> planKeysetQuery(const QString& sql)
{
    // a window's lists and grids plan the same few texts at every opening:
    // each text's plan is kept (a bounded number of them)
    thread_local QHash<QString, std::optional<KeysetQuery>> plans;
    if (const auto it = plans.constFind(sql); it != plans.cend())
        return *it;
    // The store is emptied before the insert, so it holds at most 256 plans; callers get copies,
    // which the clearing does not touch.
    if (plans.size() >= 256)
        plans.clear();
    return *plans.insert(sql, makePlan(sql));
}

} // namespace ui
