// The statement passes of the rewrite: CASE ... END as one operand, the
// forms of DELETE, and TOP n.
#include "platform/db/SqlRewriter.h"

#include "platform/db/Error.h"

#include <iterator>

namespace db::sql {

namespace {

constexpr int kMaxCaseDepth = 200;

bool sameName(const QString& a, const QString& b) { return Catalog::key(a) == Catalog::key(b); }

// The condition t.y = a.x (or a.x = t.y) of a DELETE of t as the positions of
// (t, a), each the first name of its "n . y"; none for any other condition.
std::optional<std::pair<size_t, size_t>> deleteJoinKeys(const Nodes& seq, size_t where, size_t end, const QString& target)
{
    std::vector<size_t> cond;
    for (size_t m = where + 1; m < end; ++m)
        if (!seq[m].dropped)
            cond.push_back(m);
    auto qualified = [&](size_t at) {
        return isNameToken(seq[cond[at]]) && seq[cond[at + 1]].kind == TokenKind::Dot && seq[cond[at + 1]].shape == Shape::Token
               && isNameToken(seq[cond[at + 2]]);
    };
    if (cond.size() != 7 || !qualified(0) || !qualified(4) || !seq[cond[3]].isOp(u'='))
        return std::nullopt;
    const bool leftIsTarget = sameName(nameOf(seq[cond[0]]), target);
    const bool rightIsTarget = sameName(nameOf(seq[cond[4]]), target);
    if (leftIsTarget == rightIsTarget)
        return std::nullopt;
    return leftIsTarget ? std::pair{cond[0], cond[4]} : std::pair{cond[4], cond[0]};
}

// Appends a copy of the "n . y" at `at`, its dropped nodes left out.
void copyQualifiedName(Nodes& to, const Nodes& seq, size_t at)
{
    for (int copied = 0; copied < 3; ++at) {
        if (seq[at].dropped)
            continue;
        Node n = seq[at];
        n.ws = copied == 0 ? kSpace : QStringView();
        to.push_back(std::move(n));
        ++copied;
    }
}

} // namespace

// CASE ... END becomes one node, so that it is one operand of & and +.
void Rewriter::wrapCase(Nodes& seq, size_t from)
{
    for (size_t i = from; i < seq.size(); ++i) {
        if (!seq[i].isWord(Keyword::Case) || seq[i].generated)
            continue;
        int depth = 0;
        size_t j = i;
        for (; j < seq.size(); ++j) {
            if (seq[j].isWord(Keyword::Case) && ++depth > kMaxCaseDepth)
                throw DbError(err::Command, QStringLiteral("Syntax error: CASE nested too deeply in the SQL text."));
            if (seq[j].isWord(Keyword::End) && --depth == 0)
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

void Rewriter::rewriteDeletes(Nodes& seq)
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
void Rewriter::rewriteDelete(Nodes& seq, qsizetype i)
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

    // the sources run to WHERE or the end of the statement; a second DELETE
    // before that end is left to the engine to report (rewriting it would nest
    // the rest of the text once for every DELETE)
    size_t where = 0, end = seq.size();
    for (size_t m = size_t(k) + 1; m < seq.size(); ++m) {
        if (seq[m].isWord(Keyword::Delete))
            return;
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
    const std::optional<std::pair<size_t, size_t>> keys = where ? deleteJoinKeys(seq, where, end, target) : std::nullopt;
    sub.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("SELECT"), {}));
    if (keys) {
        Nodes before;
        copyQualifiedName(before, seq, keys->first);
        before.push_back(generatedNode(TokenKind::Word, QStringLiteral("IN")));
        copyQualifiedName(sub.kids, seq, keys->second);
        sub.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("FROM")));
        appendNodes(sub.kids, seq, size_t(firstSource), sourcesEnd, kSpace);
        for (Node& n : before)
            repl.push_back(std::move(n));
    } else {
        repl.push_back(generatedNode(TokenKind::Word, QStringLiteral("EXISTS")));
        sub.kids.push_back(generatedNode(TokenKind::Number, QStringLiteral("1")));
        sub.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("FROM")));
        appendNodes(sub.kids, seq, size_t(firstSource), sourcesEnd, kSpace);
        if (where) {
            sub.kids.push_back(generatedNode(TokenKind::Word, QStringLiteral("WHERE")));
            const qsizetype c = nextSig(seq, qsizetype(where));
            if (c >= 0 && size_t(c) < end)
                appendNodes(sub.kids, seq, size_t(c), end, kSpace);
        }
    }
    repl.push_back(std::move(sub));
    seq.erase(seq.begin() + j, seq.begin() + qsizetype(end));
    seq.insert(seq.begin() + j, std::make_move_iterator(repl.begin()), std::make_move_iterator(repl.end()));
}

// SELECT [DISTINCT] TOP n ... -> SELECT [DISTINCT] ... LIMIT n, the LIMIT
// at the end of that SELECT (after its ORDER BY).
void Rewriter::rewriteTop(Nodes& seq)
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

} // namespace db::sql
