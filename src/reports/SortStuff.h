#pragma once
// Applying a request's sort list to an opened report (the window's
// SetSortStuff), with its messages.
#include <QString>

namespace report { class Report; }

namespace reports {

struct SortItem {
    QString field;           // "{Table.Field}" as written, without the direction
    bool descending = false;
};

// An item of a sort list: blanks around it dropped; only a trailing " ASC" or
// " DESC" (any letter case) sets the direction, so a field whose name holds
// those letters keeps them.
SortItem parseSortItem(const QString& item);

// Empty sortInfo changes nothing. supercede drops the report's own sort
// fields first. Items are added in order; a table or field the report lacks
// shows its critical message and ends the sorting (the fields added before
// it stay).
void SetSortStuff(report::Report& rpt, const QString& sortInfo, bool supercede);

} // namespace reports
