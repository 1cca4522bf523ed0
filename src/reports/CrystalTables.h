#pragma once
// A report's list of selectable tables (a request's Tables) split into a list
// control, for the saved-query line editors.
#include <QString>

class QComboBox;

namespace reports {

// Appends each table of "[Receipts],[Payments Received]" to the list, in
// order, without clearing it: each item is trimmed, then a leading "[", a
// trailing "," and a trailing "]" are removed (braces stay). An empty list
// shows "List of selectable tables not passed to GetCrystalTables" and adds
// nothing.
void GetCrystalTables(const QString& tables, QComboBox* list);

} // namespace reports
