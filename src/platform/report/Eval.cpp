/*
 * Computes the value of a formula tree for one row and its surroundings, both held in EvalEnv.
 * evaluate makes a new value for a node, isTrue answers conditions without making one where it
 * can, and valueOf lends out values that exist already. They call one another down the tree, and
 * conditions inside evaluate go through isTrue, so the two agree. Null spreads through arithmetic,
 * while a comparison with Null is false.
 */
#include "platform/report/Eval.h"

#include "platform/report/Formats.h"

namespace report {

namespace {

using K = db::Value::Kind;

bool isNumber(const db::Value& v) { return v.kind() == K::Int || v.kind() == K::Double || v.kind() == K::Currency || v.kind() == K::Bool; }

db::Value arithmetic(Op op, const db::Value& a, const db::Value& b)
{
    if (a.isNull() || b.isNull())
        return db::Value();
    const bool exactA = a.kind() == K::Int || a.kind() == K::Bool || a.kind() == K::Currency;
    const bool exactB = b.kind() == K::Int || b.kind() == K::Bool || b.kind() == K::Currency;
    // Sums and differences of Int, Bool and Currency stay exact, as Currency when either side is
    // one. A product stays whole only between Int and Bool; other products, and each quotient, go
    // through double: 7 / 2 gives 3.5 and 6 / 2 the Double 3.
    if (op != Op::Div && op != Op::Mul && exactA && exactB) {
        if (a.kind() == K::Currency || b.kind() == K::Currency) {
            const db::Currency x = a.toCurrency(), y = b.toCurrency();
            return db::Value(op == Op::Add ? x + y : x - y);
        }
        return db::Value(op == Op::Add ? a.toLong() + b.toLong() : a.toLong() - b.toLong());
    }
    if (op == Op::Mul && (a.kind() == K::Int || a.kind() == K::Bool) && (b.kind() == K::Int || b.kind() == K::Bool))
        return db::Value(a.toLong() * b.toLong());
    const double x = a.toDouble(), y = b.toDouble();
    switch (op) {
    case Op::Add: return db::Value(x + y);
    case Op::Sub: return db::Value(x - y);
    case Op::Mul: return db::Value(x * y);
    // Only Div gets here, as the callers pass no other operator. Division by zero gives Null, not
    // infinity.
    default: return y == 0 ? db::Value() : db::Value(x / y);
    }
}

bool readsAsDate(const db::Value& v)
{
    if (v.kind() == K::Date)
        return v.toDateTime().isValid();
    if (v.kind() != K::Text)
        return false;
    return db::parseDateTime(v.toString().trimmed()).isValid();
}

const db::Value& nullValue()
{
    static const db::Value null;
    return null;
}

// The value of n where it is held already (a literal, a field of the row,
// a formula that is one of them), else evaluated into scratch: a row's
// conditions and texts read their fields without copies.
const db::Value& valueOf(const Node& n, const EvalEnv& env, db::Value& scratch)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.value;
    case Node::Kind::Field:
        if (!env.row || n.slot < 0 || size_t(n.slot) >= env.row->size())
            return nullValue();
        return (*env.row)[size_t(n.slot)];
    case Node::Kind::FormulaRef:
        if (env.def && n.formula >= 0 && size_t(n.formula) < env.def->formulas.size()) {
            const FormulaField& f = env.def->formulas[size_t(n.formula)];
            // A formula that is just a field thus still yields the row's own value, uncopied. With
            // an index out of range, evaluate looks the formula up by name.
            if (f.tree)
                return valueOf(*f.tree, env, scratch);
        }
        break;
    default:
        break;
    }
    // The reference now points into scratch, so it holds only until the caller's scratch is
    // written again or goes out of scope.
    scratch = evaluate(n, env);
    return scratch;
}

// The text of a chain of "&" added to out, its parts evaluated from left to
// right: one text built, where the chain's own steps would each make one.
void appendConcat(const Node& n, const EvalEnv& env, QString& out)
{
    // For (a & b) & c the parts are added as a, b, c to the one text. A reference to another
    // formula that is itself a chain is not flattened: it builds its own text first.
    if (n.kind == Node::Kind::Binary && n.op == Op::Concat) {
        appendConcat(*n.args[0], env, out);
        appendConcat(*n.args[1], env, out);
        return;
    }
    db::Value scratch;
    const db::Value& v = valueOf(n, env, scratch);
    if (v.kind() == K::Text) {
        out += v.toString();
        return;
    }
    if (out.isEmpty())
        out = formatValue(v);
    else
        out += formatValue(v);
}

// A comparison's outcome; nullopt when a side is Null (or not comparable).
std::optional<int> compareOperands(const Node& n, const EvalEnv& env)
{
    const Node& l = *n.args[0];
    const Node& r = *n.args[1];
    // Two scratches, since both references are held at once; with one, the right side could
    // overwrite the left. If either side is dateOnly, both are compared by day alone.
    db::Value a, b;
    return compareValues(valueOf(l, env, a), valueOf(r, env, b), l.dateOnly || r.dateOnly);
}

bool compared(Op op, int c)
{
    switch (op) {
    case Op::Eq: return c == 0;
    case Op::Ne: return c != 0;
    case Op::Lt: return c < 0;
    case Op::Le: return c <= 0;
    case Op::Gt: return c > 0;
    // Ge. evaluate sends each operator without a case of its own here, so a new Op needs one there
    // or it acts as >=.
    default: return c >= 0;
    }
}

bool isComparison(Op op)
{
    return op == Op::Eq || op == Op::Ne || op == Op::Lt || op == Op::Le || op == Op::Gt || op == Op::Ge;
}

} // namespace

int compareText(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Only A to Z are folded, to lower case; the rest compares by UTF-16 code unit. So Smith
        // equals SMITH, É and é differ, and _ (95) comes before A (folded to 97).
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool truthOf(const db::Value& v)
{
    if (v.isNull())
        return false;
    if (v.kind() == K::Text)
        return false;
    return v.toBool();
}

std::optional<int> compareValues(const db::Value& a, const db::Value& b, bool dateOnly)
{
    if (a.isNull() || b.isNull())
        return std::nullopt;
    const auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // One Date is enough to compare as dates; when the other side gives no valid date there is no
    // outcome.
    if (a.kind() == K::Date || b.kind() == K::Date) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        if (!x.isValid() || !y.isValid())
            return std::nullopt;
        if (dateOnly)
            return sign(x.date(), y.date());
        return sign(x, y);
    }
    if (isNumber(a) && isNumber(b)) {
        // Without a Double on either side the Currency units are compared, so that rounding in
        // doubles cannot make equal amounts differ.
        const bool exact = a.kind() != K::Double && b.kind() != K::Double;
        if (exact)
            return sign(a.toCurrency().units(), b.toCurrency().units());
        return sign(a.toDouble(), b.toDouble());
    }
    if (a.kind() == K::Binary || b.kind() == K::Binary)
        return std::nullopt;
    // A number against a text ends up here and is compared by its characters, not its size.
    return compareText(a.toString(), b.toString());
}

// As truthOf(evaluate(n, env)), the conditions' own forms without a value made.
bool isTrue(const Node& n, const EvalEnv& env)
{
    switch (n.kind) {
    case Node::Kind::Not:
        // A false that came from Null turns true here: when a field is Null, both field = 0 and
        // field <> 0 are false, and Not of either is true.
        return !isTrue(*n.args[0], env);
    case Node::Kind::Binary:
        // The right side is evaluated only when the left leaves the outcome open.
        if (n.op == Op::And)
            return isTrue(*n.args[0], env) && isTrue(*n.args[1], env);
        if (n.op == Op::Or)
            return isTrue(*n.args[0], env) || isTrue(*n.args[1], env);
        if (isComparison(n.op)) {
            const std::optional<int> c = compareOperands(n, env);
            return c && compared(n.op, *c);
        }
        break;
    case Node::Kind::Call:
        if (n.func == Func::IsNull) {
            db::Value scratch;
            return valueOf(*n.args[0], env, scratch).isNull();
        }
        break;
    default:
        break;
    }
    db::Value scratch;
    return truthOf(valueOf(n, env, scratch));
}

db::Value evaluate(const Node& n, const EvalEnv& env)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.value;
    case Node::Kind::Field:
        if (!env.row || n.slot < 0 || size_t(n.slot) >= env.row->size())
            return db::Value();
        return (*env.row)[size_t(n.slot)];
    case Node::Kind::FormulaRef: {
        const FormulaField* f = nullptr;
        if (env.def)
            f = n.formula >= 0 && size_t(n.formula) < env.def->formulas.size() ? &env.def->formulas[size_t(n.formula)]
                                                                               : env.def->formula(n.name);
        if (!f || !f->tree)
            return db::Value(QString());
        return evaluate(*f->tree, env);
    }
    case Node::Kind::Special:
        switch (n.special) {
        case Special::PageNumber: return db::Value(env.pageNumber);
        case Special::TotalPageCount: return db::Value(env.totalPages);
        case Special::PrintDate: return db::Value(env.printTime.date());
        case Special::PrintTime: return db::Value(env.printTime);
        }
        return db::Value();
    case Node::Kind::Not:
        return db::Value(!isTrue(*n.args[0], env));
    case Node::Kind::Negate: {
        const db::Value v = evaluate(*n.args[0], env);
        // Subtracting from zero keeps Null as Null, and Int and Currency exact.
        return arithmetic(Op::Sub, v.kind() == K::Currency ? db::Value(db::Currency()) : db::Value(0), v);
    }
    case Node::Kind::Binary: {
        const Node& l = *n.args[0];
        const Node& r = *n.args[1];
        switch (n.op) {
        case Op::And: return db::Value(isTrue(l, env) && isTrue(r, env));
        case Op::Or: return db::Value(isTrue(l, env) || isTrue(r, env));
        case Op::Concat: {
            QString out;
            appendConcat(l, env, out);
            appendConcat(r, env, out);
            return db::Value(std::move(out));
        }
        case Op::Add:
            if (n.type == ValueType::Text) {
                const db::Value a = evaluate(l, env), b = evaluate(r, env);
                // Here "+" differs from "&": one Null side makes the whole Null, where "&" still
                // gives a text.
                if (a.isNull() || b.isNull())
                    return db::Value();
                return db::Value(a.toString() + b.toString());
            }
            [[fallthrough]];
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
            return arithmetic(n.op, evaluate(l, env), evaluate(r, env));
        default: {
            // The result is a Bool even with a Null side, so Null does not spread past a
            // comparison.
            const std::optional<int> c = compareOperands(n, env);
            return db::Value(c && compared(n.op, *c));
        }
        }
    }
    case Node::Kind::Call: {
        db::Value scratch;
        switch (n.func) {
        case Func::IsNull: return db::Value(valueOf(*n.args[0], env, scratch).isNull());
        case Func::IsDate: return db::Value(readsAsDate(valueOf(*n.args[0], env, scratch)));
        case Func::CStr: {
            const db::Value& v = valueOf(*n.args[0], env, scratch);
            if (v.isNull())
                return db::Value();
            // The format is taken from the second argument's node without evaluating it, so it has
            // to be a literal.
            return db::Value(formatValue(v, n.args.size() == 2 ? n.args[1]->value.toString() : QString()));
        }
        case Func::Trim: {
            const db::Value& v = valueOf(*n.args[0], env, scratch);
            return v.isNull() ? db::Value() : db::Value(v.toString().trimmed());
        }
        // Only the chosen branch is evaluated; a Null condition takes the last argument.
        case Func::IIF: return isTrue(*n.args[0], env) ? evaluate(*n.args[1], env) : evaluate(*n.args[2], env);
        case Func::Count:
        // One row cannot give these: the caller's summary function answers for the node, and
        // without one the value is Null.
        case Func::Sum: return env.summary ? env.summary(n) : db::Value();
        }
        break;
    }
    }
    return db::Value();
}

} // namespace report
