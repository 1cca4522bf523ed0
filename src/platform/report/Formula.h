#pragma once
// The formula language of report files and report requests, read into a tree:
// {Table.Field} (the table written with "_" or blanks), {@Formula}, numbers,
// 'text' with doubled quotes, True and False, Date(y,m,d) and
// DateTime(y,m,d,h,mi,s), = <> < <= > >=, AND, OR, NOT, & + - * /,
// parentheses and the functions IsNull, IsDate, CStr (ToText; a second
// argument names a format of Formats.h, CStr({T.When}, 'time')), IIF, Trim,
// Count and Sum, and the special fields PageNumber, TotalPageCount,
// PrintDate and PrintTime. Keywords and function names are read in any
// letter case, with blanks allowed before "(".
#include "platform/db/TableDef.h"
#include "platform/db/Value.h"

#include <QString>
#include <memory>
#include <vector>

namespace report {

// A formula that cannot be read: what failed and the character (0-based)
// where it was found.
struct FormulaError {
    QString message;
    int position = 0;
};

enum class ValueType { Unknown, Bool, Number, Text, Date, DateTime, Binary };

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, And, Or, Concat, Add, Sub, Mul, Div };

enum class Func { IsNull, IsDate, CStr, IIF, Trim, Count, Sum };

enum class Special { PageNumber, TotalPageCount, PrintDate, PrintTime };

struct Node {
    enum class Kind { Literal, Field, FormulaRef, Special, Not, Negate, Binary, Call };

    Kind kind = Kind::Literal;
    int position = 0;

    // Literal: Date(y,m,d) is a Date value with dateOnly set.
    db::Value value;
    bool dateOnly = false;

    // Field as written ({table.column}); filled in by binding.
    QString table;
    QString column;
    int tableIndex = -1;
    db::ColumnType columnType = db::ColumnType::Text;
    bool nullable = true;
    int slot = -1;          // the row column that holds it

    // FormulaRef: the name after "@", and (once bound) the formula field's
    // index among the definition's.
    QString name;
    int formula = -1;
    Special special = Special::PageNumber;
    Op op = Op::Eq;
    Func func = Func::IsNull;
    std::vector<std::unique_ptr<Node>> args;   // operands and arguments

    ValueType type = ValueType::Unknown;       // after binding
};

using NodePtr = std::unique_ptr<Node>;

// Reads a formula; an empty (or blank) text gives null. Throws FormulaError.
NodePtr parseFormula(const QString& text);

// A deep copy of a tree, bound as the original is; null for null.
NodePtr cloneFormula(const Node* n);

// The formula text of a value: 'text' with inner quotes doubled.
QString quoteFormulaString(const QString& text);

// The formula name of a table: its blanks written as "_".
QString formulaTableName(const QString& table);

// Calls f for every node of the tree, parents first.
template <class F>
void forEachNode(Node& n, F&& f)
{
    f(n);
    for (auto& a : n.args)
        forEachNode(*a, f);
}
template <class F>
void forEachNode(const Node& n, F&& f)
{
    f(n);
    for (const auto& a : n.args)
        forEachNode(static_cast<const Node&>(*a), f);
}

} // namespace report
