// A row's formulas as the listings write them: their values, and the same
// truth whether a formula is asked for as a condition or as a value (a
// condition's operands and a text's parts are read where the row holds them).
#include "platform/report/Eval.h"
#include "platform/report/Formula.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace report;

namespace {

// A name's position here is its slot, so the values of each test row must stand in this order:
// {T.N} gets slot 4 and reads 5 from the first row.
const QStringList Columns = {QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("City"),
                             QStringLiteral("State"), QStringLiteral("N"), QStringLiteral("When")};

// The fields bound to the row's slots by name and the formula references to
// the definition's formulas, as binding leaves them.
void bind(Node& n, const Definition& def)
{
    // The lookup is exact, case included; a column not in the list would get slot -1.
    if (n.kind == Node::Kind::Field)
        n.slot = int(Columns.indexOf(n.column));
    // Formula names match in any case, and with no break the last of several equal names would
    // win.
    if (n.kind == Node::Kind::FormulaRef)
        for (size_t i = 0; i < def.formulas.size(); ++i)
            if (def.formulas[i].name.compare(n.name, Qt::CaseInsensitive) == 0)
                n.formula = int(i);
    for (auto& a : n.args)
        bind(*a, def);
}

} // namespace

TEST(EvalTest, ARowsFormulasGiveTheirValuesAndTheSameTruthAsConditions)
{
    Definition def;
    const auto addFormula = [&](const QString& name, const QString& text) {
        FormulaField f;
        f.name = name;
        f.text = text;
        f.tree = parseFormula(text);
        def.formulas.push_back(std::move(f));
    };
    // Null and blank first names both leave the last name alone: the second row's two spaces trim
    // to '' and give "Jones", the third row gives "lee, Ann".
    addFormula(QStringLiteral("Name"), QStringLiteral("IIF(IsNull({T.First}) OR Trim({T.First}) = '', {T.Last}, "
                                                       "{T.Last} & ', ' & {T.First})"));
    addFormula(QStringLiteral("Last"), QStringLiteral("{T.Last}"));
    // Bound only once both formulas are in, because a reference is kept as an index into
    // def.formulas.
    for (FormulaField& f : def.formulas)
        bind(*f.tree, def);

    using V = db::Value;
    const QDateTime day(QDate(2024, 2, 29), QTime(0, 0));
    // When is a date, then Null, then text: joined with &, the date comes out as 2/29/2024 but the
    // text as it stands, though both equal Date(2024, 2, 29).
    const std::vector<std::vector<V>> rows = {
        {V(), V("Smith"), V("Akron"), V(), V(5), V(day)},
        {V("  "), V("Jones"), V(), V("OH"), V(), V()},
        {V("Ann"), V("lee"), V("Kent"), V(""), V(0), V("2024-02-29")},
    };
    // A comparison with Null is expected to be False, not Null, so NOT ({T.N} > 1) is True for the
    // second row, whose N is Null.
    const struct {
        const char* formula;
        std::vector<V> values; // by row
    } cases[] = {
        {"{@Name}", {V("Smith"), V("Jones"), V("lee, Ann")}},
        {"Trim({T.City} & IIF(IsNull({T.State}) OR Trim({T.State}) = '', '', ', ' & {T.State}) & '  ')",
         {V("Akron"), V(", OH"), V("Kent")}},
        {"{@Name} = 'SMITH'", {V(true), V(false), V(false)}},
        {"{@Last} <> 'LEE'", {V(true), V(true), V(false)}},
        {"NOT ({T.N} > 1)", {V(false), V(true), V(true)}},
        {"IsNull({T.First}) AND {T.N} >= 5", {V(true), V(false), V(false)}},
        {"{T.First} = {T.State}", {V(false), V(false), V(false)}},
        {"IsNull({T.State}) OR {T.N} < 1", {V(true), V(false), V(true)}},
        {"{T.When} = Date(2024, 2, 29)", {V(true), V(false), V(true)}},
        {"CStr({T.N})", {V("5"), V(), V("0")}},
        {"{T.Last} & {T.N} & {T.When}", {V("Smith52/29/2024"), V("Jones"), V("lee02024-02-29")}},
        {"Trim({@Last})", {V("Smith"), V("Jones"), V("lee")}},
        {"{T.N}", {V(5), V(), V(0)}},
        {"IsNull({@Last}) OR IsNull({T.City})", {V(false), V(true), V(false)}},
    };
    for (const auto& k : cases) {
        NodePtr tree = parseFormula(QString::fromUtf8(k.formula));
        ASSERT_TRUE(tree) << k.formula;
        bind(*tree, def);
        for (size_t r = 0; r < rows.size(); ++r) {
            EvalEnv env;
            env.def = &def;
            env.row = &rows[r];
            const V value = evaluate(*tree, env);
            EXPECT_EQ(value, k.values[r]) << k.formula << " row " << r << ": " << value.describe().toStdString();
            EXPECT_EQ(value.kind(), k.values[r].kind()) << k.formula << " row " << r;
            // Held against the listed value, not the one just evaluated, so an error in evaluate()
            // can't hide one in isTrue().
            EXPECT_EQ(isTrue(*tree, env), truthOf(k.values[r])) << k.formula << " row " << r;
        }
        // no row: every field Null
        EvalEnv none;
        none.def = &def;
        // No values are listed for this case, so the two ways of asking are compared with each
        // other.
        EXPECT_EQ(isTrue(*tree, none), truthOf(evaluate(*tree, none))) << k.formula;
    }
}
