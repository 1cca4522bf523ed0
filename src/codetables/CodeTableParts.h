#pragma once
// The pieces the code-table descriptors are made of: grid columns, the
// removal texts and the messages for an entry that is gone.
#include "core/TableSpecs.h"

namespace codetables::parts {

// The width of a code table's grid column (-1: the grid's own).
int widthOf(const QString& field);
// Grid columns captioned with their column names.
QList<ui::GridColumn> columns(std::initializer_list<const char*> fields);
// A Yes/No column: "Yes", "No" and `null` when empty.
ui::GridColumn yesNo(const char* field, const QString& caption = QString(), const QString& null = QString());

// The refusal of an entry in use: the text, a line feed and "You cannot
// remove it.".
std::function<QString(long)> cannotRemove(const QString& inUseText);

} // namespace codetables::parts
