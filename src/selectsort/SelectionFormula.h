#pragma once
// What Use hands the report window for a saved query: the record selection
// formula built from its selection lines and the sort list from its sort
// lines, each in line order; values in formula form.
#include "selectsort/QueryStore.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace selectsort {

// The piece of one selection line: open parentheses, "{table.field} ",
// the operator, " ", the value, close parentheses, " ", the connector and
// " "; the table with "_" for its blanks, the primary table's when empty.
QString SelectionPiece(const SelectionLine& line, const QString& value, const QString& primaryTable);

// The pieces of every line one after another. A runtime line's value is
// runtimeValue's answer, asked in line order; the others' value as stored.
QString BuildSelectionFormula(const std::vector<SelectionLine>& lines, const QString& primaryTable,
                              const std::function<QString(const SelectionLine&)>& runtimeValue);

// "{table.field} ASC" or " DESC" per line, joined by ", "; the table as
// stored (blanks kept), the primary table's formula name when empty.
QString BuildSortList(const std::vector<SortLine>& lines, const QString& primaryTable);

// A typed value in formula form by its column's ADO type: a text or memo
// (202, 203) in single quotes with its quotes doubled unless it already
// begins and ends with one; a date (7) that reads as one as Date(y,m,d);
// anything else as typed.
QString FormatFormulaValue(const QString& text, int adoType);

// Asks a runtime line's value: its prompt under the program's title, or
// "Enter Value:" under the report title and " Parameters" with the stored
// value suggested; the answer (empty when cancelled) formatted by its
// column's type in the main database.
QString PromptRuntimeValue(const SelectionLine& line, const QString& reportTitle);

struct AppliedQuery {
    QString selectInfo;
    QString sortInfo;
};

// Reads the query's lines from the select-and-sort database (no connection
// stays open while a value is asked) and builds both texts, asking each
// runtime line once. Nothing when the database cannot be read (told).
std::optional<AppliedQuery> ApplyQuery(std::int32_t queryId, const QString& primaryTable, const QString& reportTitle);

} // namespace selectsort
