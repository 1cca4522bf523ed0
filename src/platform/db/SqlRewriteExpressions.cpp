// The expression pass of the rewrite: & and + between texts.
#include "platform/db/SqlRewriter.h"

#include <iterator>

namespace db::sql {

bool Rewriter::functionText(const Node& fn, const Node& args) const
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

bool Rewriter::operandText(const Nodes& s, size_t b, size_t e)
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

// An expression (an item of a list, an argument) that gives text.
bool Rewriter::rangeText(const Nodes& s, size_t b, size_t e)
{
    for (size_t k = b; k < e; ++k)
        if (s[k].shape == Shape::Token && s[k].kind == TokenKind::Op && s[k].replaced && s[k].out == u"||")
            return true;
    return operandText(s, b, e);
}

// Splits the level at its clause words, comparisons and commas and
// rewrites & and + in each expression between them.
Rewriter::LevelInfo Rewriter::expressions(Nodes& seq)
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
bool Rewriter::expression(Nodes& seq, size_t b, size_t e, Nodes& out)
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
bool Rewriter::additive(Nodes& part)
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

} // namespace db::sql
