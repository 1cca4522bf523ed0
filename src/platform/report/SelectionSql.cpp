/*
 * Turns the parts of a selection formula that SQL can express into one WHERE text with bound
 * values, and leaves the others to be evaluated on rows. splitSelection cuts the formula at its
 * top-level Ands and gives each part to Translator, whose methods call each other down the tree. A
 * method that cannot express a node returns nullopt, which travels up and sends the whole part to
 * the residue. Two rules hold throughout: a fragment is true or false but not Null, which NOT
 * depends on, and its parameters stand in the order of its question marks.
 */
#include "platform/report/SelectionSql.h"

#include <optional>

namespace report {

namespace {

struct Frag {
    QString sql;
    db::Params params;
};

// The operator for swapped operands: 5 < x becomes x > 5. Equal and not equal read the same both
// ways.
Op flipped(Op op)
{
    switch (op) {
    case Op::Lt: return Op::Gt;
    case Op::Le: return Op::Ge;
    case Op::Gt: return Op::Lt;
    case Op::Ge: return Op::Le;
    default: return op;
    }
}

// Any other operator comes out as >=, so callers pass comparison operators only; condition()
// checks this with isComparisonOp.
const char* opText(Op op)
{
    switch (op) {
    case Op::Eq: return " = ";
    case Op::Ne: return " <> ";
    case Op::Lt: return " < ";
    case Op::Le: return " <= ";
    case Op::Gt: return " > ";
    default: return " >= ";
    }
}

bool isComparisonOp(Op op)
{
    return op == Op::Eq || op == Op::Ne || op == Op::Lt || op == Op::Le || op == Op::Gt || op == Op::Ge;
}

bool integralColumn(db::ColumnType t)
{
    return t == db::ColumnType::AutoNumber || t == db::ColumnType::Long || t == db::ColumnType::Integer
        || t == db::ColumnType::Byte;
}

class Translator {
public:
    explicit Translator(const std::function<QString(const Node&)>& col) : col_(col) {}

    // Gives SQL that is true for the rows where the node is true, or nullopt when some part of the
    // node has no translation.
    std::optional<Frag> condition(const Node& n)
    {
        switch (n.kind) {
        case Node::Kind::Literal:
            if (n.value.kind() != db::Value::Kind::Bool)
                return std::nullopt;
            return Frag{n.value.toBool() ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0"), {}};
        case Node::Kind::Field:
            if (n.columnType != db::ColumnType::YesNo)
                return std::nullopt;
            // Any value but 0 counts as Yes, whichever number the database stores for it.
            return guarded(n, col_(n) + QStringLiteral(" <> 0"));
        case Node::Kind::Not: {
            // a yes/no field as an equality, which an index can serve (Null
            // counts as No)
            const Node& a = *n.args[0];
            if (a.kind == Node::Kind::Field && a.columnType == db::ColumnType::YesNo) {
                const QString c = col_(a);
                // For a Null the equality alone would give Null and lose the row; the second test
                // keeps it.
                if (a.nullable)
                    return Frag{u'(' + c + QStringLiteral(" = 0 OR ") + c + QStringLiteral(" IS NULL)"), {}};
                return Frag{c + QStringLiteral(" = 0"), {}};
            }
            auto inner = condition(a);
            if (!inner)
                return std::nullopt;
            // Plain negation works because the inner text is false, not Null, for a Null column:
            // NOT (c > ? AND c IS NOT NULL) keeps such a row, while NOT (c > ?) would drop it.
            return Frag{QStringLiteral("NOT (") + inner->sql + u')', std::move(inner->params)};
        }
        case Node::Kind::Binary:
            if (n.op == Op::And || n.op == Op::Or) {
                auto l = condition(*n.args[0]);
                auto r = l ? condition(*n.args[1]) : std::nullopt;
                // Half a condition is of no use here: A alone for "A Or B" loses the rows where
                // only B holds, and so does Not A for "Not (A And B)". Ands at the top level are
                // already split by conjuncts.
                if (!l || !r)
                    return std::nullopt;
                Frag f{u'(' + l->sql + (n.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + r->sql + u')',
                       std::move(l->params)};
                // The left side's text comes first, so its parameters must too.
                f.params.insert(f.params.end(), r->params.begin(), r->params.end());
                return f;
            }
            if (isComparisonOp(n.op))
                return comparison(n.op, *n.args[0], *n.args[1]);
            return std::nullopt;
        case Node::Kind::Call:
            return call(n);
        default:
            return std::nullopt;
        }
    }

private:
    // Makes the expression false instead of Null when a nullable column in it is Null: c > ?
    // becomes (c > ? AND c IS NOT NULL). Columns that are not nullable keep the bare expression.
    // It always returns a fragment, which withParam relies on.
    std::optional<Frag> guarded(const Node& field, const QString& expr, const Node* other = nullptr)
    {
        QString sql = expr;
        if (field.nullable || (other && other->nullable)) {
            sql = u'(' + expr;
            if (field.nullable)
                sql += QStringLiteral(" AND ") + col_(field) + QStringLiteral(" IS NOT NULL");
            if (other && other->nullable)
                sql += QStringLiteral(" AND ") + col_(*other) + QStringLiteral(" IS NOT NULL");
            sql += u')';
        }
        return Frag{sql, {}};
    }

    std::optional<Frag> call(const Node& n)
    {
        const Node& a = *n.args[0];
        if (n.func == Func::IsNull && a.kind == Node::Kind::Field)
            return Frag{col_(a) + QStringLiteral(" IS NULL"), {}};
        if (n.func == Func::IsDate) {
            // The text of a date-time is taken as a date whenever there is a value, so CStr is
            // looked through and only the Null test remains.
            const Node* f = &a;
            if (f->kind == Node::Kind::Call && f->func == Func::CStr)
                f = f->args[0].get();
            if (f->kind == Node::Kind::Field && f->columnType == db::ColumnType::DateTime)
                return Frag{col_(*f) + QStringLiteral(" IS NOT NULL"), {}};
        }
        return std::nullopt;
    }

    std::optional<Frag> comparison(Op op, const Node& left, const Node& right)
    {
        const Node* l = &left;
        const Node* r = &right;
        // Puts the literal on the right, so the cases below need to look for it on one side only.
        if (l->kind == Node::Kind::Literal && r->kind != Node::Kind::Literal) {
            std::swap(l, r);
            op = flipped(op);
        }
        // a yes/no field compared with True, False or a number: Null is neither
        if (l->kind == Node::Kind::Field && l->type == ValueType::Bool && r->kind == Node::Kind::Literal) {
            const db::Value& v = r->value;
            if ((v.kind() != db::Value::Kind::Bool && v.kind() != db::Value::Kind::Int && v.kind() != db::Value::Kind::Double)
                || (op != Op::Eq && op != Op::Ne))
                return std::nullopt;
            // True when the rows wanted are those with Yes. For "f <> False" the literal is false
            // and the operator is not Eq, so false == false gives "<> 0"; for "f = 0", false ==
            // true gives "= 0".
            const bool want = (v.kind() == db::Value::Kind::Bool ? v.toBool() : v.toDouble() != 0) == (op == Op::Eq);
            return guarded(*l, col_(*l) + (want ? QStringLiteral(" <> 0") : QStringLiteral(" = 0")));
        }
        // a condition (never Null) compared with True or False
        if (r->kind == Node::Kind::Literal && r->value.kind() == db::Value::Kind::Bool && l->type == ValueType::Bool
            && l->kind != Node::Kind::FormulaRef && !(l->kind == Node::Kind::Call && l->func == Func::IIF) && (op == Op::Eq || op == Op::Ne)) {
            auto inner = condition(*l);
            if (!inner)
                return std::nullopt;
            // "= True" and "<> False" ask for the condition itself, "= False" and "<> True" for
            // its negation.
            if ((op == Op::Eq) == r->value.toBool())
                return inner;
            return Frag{QStringLiteral("NOT (") + inner->sql + u')', std::move(inner->params)};
        }
        if (l->kind != Node::Kind::Field)
            return std::nullopt;
        const QString c = col_(*l);
        if (r->kind == Node::Kind::Field)
            return fieldToField(op, *l, *r);
        // A comparison with a Null literal is left to the evaluation on rows.
        if (r->kind != Node::Kind::Literal || r->value.isNull())
            return std::nullopt;
        const db::Value& v = r->value;
        switch (l->type) {
        case ValueType::DateTime:
            if (v.kind() != db::Value::Kind::Date)
                return std::nullopt;
            // A literal without a time stands for the whole day, which a single bound value cannot
            // express for every operator.
            if (r->dateOnly)
                return calendarDay(op, *l, v.toDateTime().date());
            return withParam(*l, c + QLatin1String(opText(op)) + u'?', {v});
        case ValueType::Text:
            if (v.kind() != db::Value::Kind::Text)
                return std::nullopt;
            return withParam(*l, c + QLatin1String(opText(op)) + u'?', {v});
        // A Currency column is compared with a Currency value, made from the whole number or the
        // Double. Other columns get the literal unchanged, so 2.5 against a whole-number column is
        // not rounded here.
        case ValueType::Number: {
            db::Value p;
            if (v.kind() == db::Value::Kind::Int)
                p = l->columnType == db::ColumnType::Currency ? db::Value(db::Currency::fromUnits(v.toLong() * db::Currency::Scale)) : v;
            else if (v.kind() == db::Value::Kind::Double)
                p = l->columnType == db::ColumnType::Currency ? db::Value(db::Currency::fromDouble(v.toDouble())) : v;
            else
                return std::nullopt;
            if (integralColumn(l->columnType) && v.kind() == db::Value::Kind::Double)
                p = v;
            return withParam(*l, c + QLatin1String(opText(op)) + u'?', {p});
        }
        default:
            return std::nullopt;
        }
    }

    // The expression must hold one question mark for each parameter, in the same order; the guard
    // adds none.
    std::optional<Frag> withParam(const Node& field, const QString& expr, db::Params params)
    {
        auto f = guarded(field, expr);
        f->params = std::move(params);
        return f;
    }

    // Compares two columns of the same type. A yes/no and a number column pass the first test as
    // one family but are turned down by the second, and two yes/no columns allow only = and <>.
    // The result is false when either column is Null.
    std::optional<Frag> fieldToField(Op op, const Node& l, const Node& r)
    {
        const auto family = [](const Node& n) {
            return n.type == ValueType::Bool ? ValueType::Number : n.type;
        };
        if (family(l) != family(r) || l.type == ValueType::Binary)
            return std::nullopt;
        if (l.type == ValueType::Bool || r.type == ValueType::Bool) {
            if (l.type != r.type || (op != Op::Eq && op != Op::Ne))
                return std::nullopt;
        }
        return guarded(l, col_(l) + QLatin1String(opText(op)) + col_(r), &r);
    }

    // A Date(y,m,d) literal against a date-time: whole calendar days.
    std::optional<Frag> calendarDay(Op op, const Node& field, const QDate& day)
    {
        const QString c = col_(field);
        // The day runs from its midnight up to, but not including, the next. For 5 March, a value
        // of 14:30 that day is equal, at most and at least, but neither before nor after.
        const db::Value start(QDateTime(day, QTime(0, 0)));
        const db::Value next(QDateTime(day.addDays(1), QTime(0, 0)));
        switch (op) {
        case Op::Eq: return withParam(field, u'(' + c + QStringLiteral(" >= ? AND ") + c + QStringLiteral(" < ?)"), {start, next});
        // The OR needs its own parentheses, since guarded may append an AND, which binds more
        // tightly.
        case Op::Ne: return withParam(field, u'(' + c + QStringLiteral(" < ? OR ") + c + QStringLiteral(" >= ?)"), {start, next});
        case Op::Lt: return withParam(field, c + QStringLiteral(" < ?"), {start});
        // "At most the day" means before the next midnight, and "after the day" means from the
        // next midnight on, so these two bind next and not start.
        case Op::Le: return withParam(field, c + QStringLiteral(" < ?"), {next});
        case Op::Gt: return withParam(field, c + QStringLiteral(" >= ?"), {next});
        default: return withParam(field, c + QStringLiteral(" >= ?"), {start});
        }
    }

    // A reference, so the caller's function must outlive the translator.
    const std::function<QString(const Node&)>& col_;
};

// Collects the operands of nested Ands from left to right and leaves everything else whole: "A And
// (B Or C) And D" gives A, "B Or C" and D.
void conjuncts(const Node& n, std::vector<const Node*>& out)
{
    if (n.kind == Node::Kind::Binary && n.op == Op::And) {
        conjuncts(*n.args[0], out);
        conjuncts(*n.args[1], out);
    } else
        out.push_back(&n);
}

} // namespace

// Without a selection the result is empty, which selects every row. The residue points into the
// selection's tree, so the tree must outlive the result.
SelectionSplit splitSelection(const Node* selection, const std::function<QString(const Node& field)>& columnSql)
{
    SelectionSplit out;
    if (!selection)
        return out;
    std::vector<const Node*> parts;
    conjuncts(*selection, parts);
    Translator t(columnSql);
    QStringList where;
    for (const Node* p : parts) {
        // Text and parameters are added together, which keeps the values in the order of the
        // question marks once the parts are joined.
        if (auto f = t.condition(*p)) {
            where << f->sql;
            out.params.insert(out.params.end(), f->params.begin(), f->params.end());
        } else
            out.residue.push_back(p);
    }
    // Fragments with an OR at their top carry their own parentheses, so they can be joined bare.
    // The text stays empty when every part went to the residue.
    out.where = where.join(QStringLiteral(" AND "));
    return out;
}

} // namespace report
