#pragma once
// Gives a formula tree its meaning in one definition: every {Table.Field}
// found among the definition's tables and columns (the table by its formula
// name, "_" and blanks alike, names without regard to case), every
// {@Formula} among its formula fields, and every node its type.
#include "platform/report/Definition.h"

namespace report {

enum class FormulaUse {
    Selection,   // a record selection: true or false, no summaries or page fields
    Formula,     // a formula field
    Layout,      // the value of an element
};

// Throws FormulaError. The formula fields it refers to must be bound first
// (bindFormulaFields does them all, in the order they depend on each other).
void bindFormula(Node& root, Definition& def, FormulaUse use);

// Binds every formula field of the definition; a formula that refers to
// itself, directly or not, is an error. Throws FormulaError with the name
// of the formula in formulaName.
void bindFormulaFields(Definition& def, QString* formulaName);

// The type of a database column as formulas see it.
ValueType valueTypeOf(db::ColumnType t);

} // namespace report
