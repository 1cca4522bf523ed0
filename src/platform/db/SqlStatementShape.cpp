// analyzeStatement: what a write statement touches.
#include "platform/db/SqlRewrite.h"

#include "platform/db/Error.h"
#include "platform/db/SqlKeywords.h"
#include "platform/db/SqlTokenizer.h"

namespace db {

using namespace sql;

namespace {

// Reduces one write statement to its target table, WHERE text and placeholder count by scanning
// tokens, without building a tree. The text is tokenized once, and the reader records for each
// token its parenthesis depth and where the first statement ends. analyzeStatement then branches
// on the first keyword and looks up later clauses at depth 0, so those inside subqueries don't
// count. A form it can't reduce to one plain table still gets its kind, but simple stays false.
// The reader holds only a view, so the text must outlive it.
class Reader {
public:
    Reader(QStringView text, std::vector<Token> tokens) : text_(text), toks_(std::move(tokens))
    {
        depth_.resize(toks_.size());
        int d = 0;
        end_ = toks_.size();
        for (size_t i = 0; i < toks_.size(); ++i) {
            if (toks_[i].kind == TokenKind::RParen)
                --d;
            // A closing parenthesis lowers the depth before this line and an opening one raises it
            // after, so both carry the depth of the level around them.
            depth_[i] = d;
            if (toks_[i].kind == TokenKind::LParen)
                ++d;
            if (d == 0 && toks_[i].kind == TokenKind::Semi && end_ == toks_.size())
                end_ = i;
        }
    }

    size_t end() const { return end_; }
    // More than one statement (something after the first ";").
    bool several() const { return end_ + 1 < toks_.size(); }
    const Token& at(size_t i) const { return toks_[i]; }
    bool top(size_t i) const { return i < end_ && depth_[i] == 0; }

    Keyword keyword(size_t i) const
    {
        // Indexes at or past the end give None, so callers can look ahead without checking bounds.
        if (i >= end_ || toks_[i].kind != TokenKind::Word)
            return Keyword::None;
        return keywordOf(text_.mid(toks_[i].pos, toks_[i].len));
    }
    bool is(size_t i, TokenKind k) const { return i < end_ && toks_[i].kind == k; }
    bool isStar(size_t i) const { return is(i, TokenKind::Op) && text_[toks_[i].pos] == u'*'; }

    // A table name at i: a bare word or a bracketed or quoted name.
    bool isName(size_t i) const
    {
        return is(i, TokenKind::Bracket) || is(i, TokenKind::DQuote)
               || (is(i, TokenKind::Word) && keyword(i) == Keyword::None);
    }
    QString name(size_t i) const { return tokenInner(text_, toks_[i]); }

    // The first top-level token at or after i with keyword k.
    size_t find(size_t i, Keyword k) const
    {
        for (; i < end_; ++i)
            if (depth_[i] == 0 && keyword(i) == k)
                return i;
        // Not found is end(), which callers compare against.
        return end_;
    }

    int paramsBefore(size_t i) const
    {
        // Counts at every depth, since placeholders inside parentheses take parameters too.
        int n = 0;
        for (size_t k = 0; k < i && k < toks_.size(); ++k)
            n += toks_[k].kind == TokenKind::Param;
        return n;
    }

    // The text from token i to the end of the statement.
    QString textFrom(size_t i) const
    {
        if (i >= end_)
            return {};
        const qsizetype from = toks_[i].pos;
        // Slices the source between token positions, which keeps the original spacing and leaves
        // out the closing ";".
        const qsizetype to = toks_[end_ - 1].pos + toks_[end_ - 1].len;
        return text_.mid(from, to - from).toString();
    }

private:
    QStringView text_;
    std::vector<Token> toks_;
    std::vector<int> depth_;
    size_t end_ = 0;
};

// The WHERE clause and the placeholders before it, from token `from` on.
void readWhere(const Reader& r, size_t from, StatementShape& s)
{
    const size_t where = r.find(from, Keyword::Where);
    // Without a WHERE this counts all the statement's placeholders. "UPDATE t SET a = ?, b = ?
    // WHERE id = ?" gives 2 and the clause "id = ?".
    s.parametersBeforeWhere = r.paramsBefore(where);
    if (where < r.end())
        s.whereClause = r.textFrom(where + 1);
}

} // namespace

StatementShape analyzeStatement(QStringView text)
{
    StatementShape s;
    std::vector<Token> tokens;
    try {
        tokens = tokenize(text);
    } catch (const DbError&) {
        return s; // unreadable: Other, not simple
    }
    const Reader r(text, std::move(tokens));
    if (r.end() == 0)
        return s;
    switch (r.keyword(0)) {
    case Keyword::Select:
        s.kind = StatementShape::Kind::Select;
        return s;

    case Keyword::Insert: {
        s.kind = StatementShape::Kind::Insert;
        size_t i = r.keyword(1) == Keyword::Into ? 2 : 1;
        if (!r.isName(i))
            return s;
        s.table = r.name(i);
        s.parametersBeforeWhere = r.paramsBefore(r.end());
        // A dotted name or a top-level SELECT as the row source rules the shape out; a SELECT
        // within the parentheses of VALUES does not.
        s.simple = !r.is(i + 1, TokenKind::Dot) && r.find(i + 1, Keyword::Values) < r.end()
                   && r.find(i + 1, Keyword::Select) == r.end();
        break;
    }

    case Keyword::Update: {
        s.kind = StatementShape::Kind::Update;
        if (!r.isName(1))
            return s;
        s.table = r.name(1);
        readWhere(r, 2, s);
        // SET must directly follow the table, so an alias or a dotted name is not simple either.
        s.simple = r.keyword(2) == Keyword::Set && r.find(2, Keyword::From) == r.end()
                   && r.find(2, Keyword::Join) == r.end();
        break;
    }

    case Keyword::Delete: {
        s.kind = StatementShape::Kind::Delete;
        size_t i = 1;
        if (r.isStar(i))
            i += 1;
        else if (r.isName(i) && r.is(i + 1, TokenKind::Dot) && r.isStar(i + 2))
            i += 3;
        if (r.keyword(i) == Keyword::From) {
            ++i;
            if (!r.isName(i))
                return s;
            s.table = r.name(i);
            readWhere(r, i + 1, s);
            // Anything but WHERE or the end after the table, such as an alias, comma or join,
            // makes it not simple.
            s.simple = i + 1 == r.end() || r.keyword(i + 1) == Keyword::Where;
        } else if (r.isName(i)) {
            // T-SQL: DELETE t WHERE ..., or DELETE t FROM <sources> WHERE ...
            s.table = r.name(i);
            readWhere(r, i + 1, s);
            s.simple = i + 1 == r.end() || r.keyword(i + 1) == Keyword::Where;
            if (!s.simple)
                s.whereClause.clear();
        }
        break;
    }

    default:
        return s;
    }
    // The shape describes only the first statement, so it can't stand for a text that holds more.
    if (r.several())
        s.simple = false;
    return s;
}

} // namespace db
