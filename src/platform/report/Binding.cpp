/*
 * Types formula trees in place, from the leaves up: a node's arguments are bound first, and its
 * own type is then checked and derived from theirs. Fields and formula references are resolved
 * against the definition on the way, and the first mismatch throws with the position of the node
 * at fault. A reference takes its type from the tree it names, so that tree must be bound earlier;
 * bindFormulaFields ensures this by visiting references before the formula that holds them. An
 * Unknown type passes the type checks.
 */
#include "platform/report/Binding.h"

#include "platform/report/Formats.h"

#include <QHash>

#include <functional>

namespace report {

namespace {

[[noreturn]] void fail(const Node& n, const QString& message) { throw FormulaError{message, n.position}; }

const char* typeName(ValueType t)
{
    switch (t) {
    case ValueType::Bool: return "a boolean";
    case ValueType::Number: return "a number";
    case ValueType::Text: return "a text";
    case ValueType::Date: return "a date";
    case ValueType::DateTime: return "a date-time";
    case ValueType::Binary: return "a picture";
    case ValueType::Unknown: break;
    }
    return "a value";
}

bool isDateLike(ValueType t) { return t == ValueType::Date || t == ValueType::DateTime; }

// Unknown goes with everything, even a picture, so that test comes first; a picture otherwise
// compares with nothing, not even another picture. Date mixes with DateTime and Number with Bool,
// while the remaining types compare only with themselves.
bool comparable(ValueType a, ValueType b)
{
    if (a == ValueType::Unknown || b == ValueType::Unknown)
        return true;
    if (a == ValueType::Binary || b == ValueType::Binary)
        return false;
    if (isDateLike(a) && isDateLike(b))
        return true;
    const auto numeric = [](ValueType t) { return t == ValueType::Number || t == ValueType::Bool; };
    if (numeric(a) && numeric(b))
        return true;
    return a == b;
}

// Number, for example, gives "a number", then "A number is required here."
QString requiredMessage(ValueType want)
{
    QString s = QString::fromLatin1(typeName(want)) + QStringLiteral(" is required here.");
    s[0] = s[0].toUpper();
    return s;
}

void require(const Node& n, ValueType want)
{
    if (n.type != want && n.type != ValueType::Unknown)
        fail(n, requiredMessage(want));
}

// Binds one tree for one use. It writes into the nodes and only looks things up in the definition,
// but a throw midway leaves the nodes bound so far changed.
class Binder {
public:
    Binder(Definition& def, FormulaUse use) : def_(def), use_(use) {}

    void bind(Node& n)
    {
        for (auto& a : n.args)
            bind(*a);
        switch (n.kind) {
        case Node::Kind::Literal:
            n.type = literalType(n);
            break;
        case Node::Kind::Field:
            bindField(n);
            break;
        case Node::Kind::FormulaRef: {
            const FormulaField* f = def_.formula(n.name);
            if (!f)
                fail(n, QStringLiteral("The formula field {@%1} is not known.").arg(n.name));
            if (use_ == FormulaUse::Selection && f->tree && containsPageOrSummary(*f->tree))
                fail(n, QStringLiteral("The formula field {@%1} cannot be used in a record selection.").arg(n.name));
            // From here on the reference carries the definition's own spelling and an index into
            // `formulas`, which holds only while that list is neither reordered nor shortened
            // before it.
            n.name = f->name;
            n.formula = int(f - def_.formulas.data());
            // A formula field with no tree counts as text.
            n.type = f->tree ? f->tree->type : ValueType::Text;
            break;
        }
        case Node::Kind::Special:
            if (use_ == FormulaUse::Selection)
                fail(n, QStringLiteral("Page fields cannot be used in a record selection."));
            n.type = (n.special == Special::PrintDate) ? ValueType::Date
                : (n.special == Special::PrintTime)    ? ValueType::DateTime
                                                       : ValueType::Number;
            break;
        case Node::Kind::Not:
            require(*n.args[0], ValueType::Bool);
            n.type = ValueType::Bool;
            break;
        case Node::Kind::Negate:
            require(*n.args[0], ValueType::Number);
            n.type = ValueType::Number;
            break;
        case Node::Kind::Binary:
            bindBinary(n);
            break;
        case Node::Kind::Call:
            bindCall(n);
            break;
        }
    }

private:
    // A value of a kind not listed, a null among them, is typed as text.
    static ValueType literalType(const Node& n)
    {
        switch (n.value.kind()) {
        case db::Value::Kind::Bool: return ValueType::Bool;
        case db::Value::Kind::Int:
        case db::Value::Kind::Double:
        case db::Value::Kind::Currency: return ValueType::Number;
        case db::Value::Kind::Date: return n.dateOnly ? ValueType::Date : ValueType::DateTime;
        default: return ValueType::Text;
        }
    }

    static bool containsPageOrSummary(const Node& root)
    {
        bool found = false;
        forEachNode(root, [&](const Node& x) {
            if (x.kind == Node::Kind::Special
                || (x.kind == Node::Kind::Call && (x.func == Func::Count || x.func == Func::Sum)))
                found = true;
        });
        return found;
    }

    // Follows formula references too, so a page number hidden behind {@A} and then {@B} is still
    // found. Print date and time do not count. The depth limit ends the walk when formulas refer
    // to each other in a ring, which would otherwise recurse without end.
    bool reachesPageField(const Node& root, int depth = 0) const
    {
        bool found = false;
        forEachNode(root, [&](const Node& x) {
            if (x.kind == Node::Kind::Special && (x.special == Special::PageNumber || x.special == Special::TotalPageCount))
                found = true;
            else if (x.kind == Node::Kind::FormulaRef && depth < 32)
                if (const FormulaField* f = def_.formula(x.name); f && f->tree && reachesPageField(*f->tree, depth + 1))
                    found = true;
        });
        return found;
    }

    void bindField(Node& n)
    {
        const int t = def_.tableIndex(n.table);
        if (t < 0)
            fail(n, QStringLiteral("The table '%1' is not one of this report's tables.").arg(n.table));
        const TableRef& table = def_.tables[size_t(t)];
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            if (table.columns[i].compare(n.column, Qt::CaseInsensitive) == 0) {
                n.tableIndex = t;
                // Replaces the spelling typed in the formula with the table's own; bindCall later
                // compares column names exactly and relies on this.
                n.column = table.columns[i];
                n.columnType = table.columnTypes[size_t(i)];
                // A left-joined table may have no matching row, so even a column declared not null
                // can come out null.
                n.nullable = table.columnNullable[size_t(i)] || table.leftJoin;
                n.type = valueTypeOf(n.columnType);
                return;
            }
        fail(n, QStringLiteral("The field '%1' is not a field of the table '%2'.").arg(n.column, n.table));
    }

    void bindBinary(Node& n)
    {
        Node& l = *n.args[0];
        Node& r = *n.args[1];
        switch (n.op) {
        case Op::And:
        case Op::Or:
            require(l, ValueType::Bool);
            require(r, ValueType::Bool);
            n.type = ValueType::Bool;
            return;
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Le:
        case Op::Gt:
        case Op::Ge:
            // The left side sets what is expected and the right side takes the blame: a date-time
            // compared with a text fails at the text with "A date is required here."
            if (!comparable(l.type, r.type))
                fail(r, requiredMessage(isDateLike(l.type) ? ValueType::Date : l.type));
            n.type = ValueType::Bool;
            return;
        case Op::Concat:
            // Operands of every type are accepted here, unlike with Add.
            n.type = ValueType::Text;
            return;
        case Op::Add:
            // One text operand makes this a joining of texts, and the other must then be text as
            // well: "a" + 1 fails at the 1. With no text on either side, two Unknown operands
            // included, it falls through to arithmetic and yields a number.
            if (l.type == ValueType::Text || r.type == ValueType::Text) {
                require(l, ValueType::Text);
                require(r, ValueType::Text);
                n.type = ValueType::Text;
                return;
            }
            [[fallthrough]];
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
            require(l, ValueType::Number);
            require(r, ValueType::Number);
            n.type = ValueType::Number;
            return;
        }
    }

    void bindCall(Node& n)
    {
        switch (n.func) {
        case Func::IsNull:
        case Func::IsDate:
            n.type = ValueType::Bool;
            return;
        case Func::CStr:
            if (n.args.size() == 2) {
                const Node& f = *n.args[1];
                // Only a literal can be checked now, so a format computed from a field or a
                // formula is refused.
                if (f.kind != Node::Kind::Literal || f.value.kind() != db::Value::Kind::Text || !isKnownFormat(f.value.toString()))
                    fail(f, QStringLiteral("The second argument of CStr must name a format, such as 'date', 'time' or 'number:2'."));
            }
            n.type = ValueType::Text;
            return;
        case Func::Trim:
            require(*n.args[0], ValueType::Text);
            n.type = ValueType::Text;
            return;
        case Func::IIF:
            require(*n.args[0], ValueType::Bool);
            // Takes the type of the true branch, or that of the false branch when the first is
            // Unknown.
            n.type = n.args[1]->type != ValueType::Unknown ? n.args[1]->type : n.args[2]->type;
            return;
        case Func::Count:
        case Func::Sum:
            if (use_ == FormulaUse::Selection)
                fail(n, QStringLiteral("Summaries cannot be used in a record selection."));
            if (n.func == Func::Sum)
                require(*n.args[0], ValueType::Number);
            // a summary adds its argument up as the rows are read, before their pages are known
            if (reachesPageField(*n.args[0]))
                fail(*n.args[0], QStringLiteral("Page fields cannot be summarized."));
            // The optional second argument names the group to summarize over. It was bound before
            // this call, so its table index and column spelling can be matched directly against
            // the group's field; a field that no group uses is refused.
            if (n.args.size() == 2) {
                const Node& g = *n.args[1];
                bool isGroup = false;
                if (g.kind == Node::Kind::Field)
                    for (const Group& grp : def_.groups)
                        if (grp.field.tableIndex == g.tableIndex && grp.field.column == g.column)
                            isGroup = true;
                if (!isGroup)
                    fail(g, QStringLiteral("The second argument of a summary must be a group field."));
            }
            n.type = ValueType::Number;
            return;
        }
    }

    Definition& def_;
    FormulaUse use_;
};

} // namespace

// Column types not named here, whatever they are, count as numbers.
ValueType valueTypeOf(db::ColumnType t)
{
    switch (t) {
    case db::ColumnType::Text:
    case db::ColumnType::Memo: return ValueType::Text;
    case db::ColumnType::YesNo: return ValueType::Bool;
    case db::ColumnType::DateTime: return ValueType::DateTime;
    case db::ColumnType::Binary: return ValueType::Binary;
    default: return ValueType::Number;
    }
}

void bindFormula(Node& root, Definition& def, FormulaUse use)
{
    Binder(def, use).bind(root);
    // An Unknown root is let through, as its type cannot be told at binding.
    if (use == FormulaUse::Selection && root.type != ValueType::Bool && root.type != ValueType::Unknown)
        fail(root, QStringLiteral("A record selection must be true or false."));
}

// A depth-first walk in which Busy marks the formulas on the current path. If A refers to B and B
// to A, visiting A marks it Busy, visiting B does the same, and the second visit to A finds it
// Busy and throws, naming A.
void bindFormulaFields(Definition& def, QString* formulaName)
{
    enum State { Todo, Busy, Done };
    QHash<QString, State> state;
    std::function<void(FormulaField&)> visit = [&](FormulaField& f) {
        const QString key = f.name.toLower();
        if (state.value(key) == Done)
            return;
        if (state.value(key) == Busy) {
            if (formulaName)
                *formulaName = f.name;
            throw FormulaError{QStringLiteral("The formula field {@%1} refers to itself.").arg(f.name), 0};
        }
        state[key] = Busy;
        if (f.tree) {
            // References are bound first, since binding this tree reads their types. A name that
            // is not found is passed over here, because bindFormula below reports it with its
            // position.
            forEachNode(*f.tree, [&](Node& n) {
                if (n.kind == Node::Kind::FormulaRef)
                    if (FormulaField* g = def.formula(n.name))
                        visit(*g);
            });
            // The nested visits stay outside this block, so an error in a referenced formula keeps
            // that formula's name and is not overwritten by the name of the one referring to it.
            try {
                bindFormula(*f.tree, def, FormulaUse::Formula);
            } catch (const FormulaError&) {
                if (formulaName)
                    *formulaName = f.name;
                throw;
            }
        }
        state[key] = Done;
    };
    for (FormulaField& f : def.formulas)
        visit(f);
}

} // namespace report
