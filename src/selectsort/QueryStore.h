#pragma once
// The saved queries of the select-and-sort database: the primary table of a
// report's table list, the lines of a query in the order the person numbers
// them, the number of a new line, and the removal of a query with its lines.
#include "core/RowRemoval.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace selectsort {

// Line numbers are 16-bit: a new line is never numbered above this.
inline constexpr int kMaxLineNumber = 32767;

// The primary table of a report's table list: the text up to its first
// comma, trimmed, without one leading "[" and one trailing "]" where they
// stand ("[Work Schedules],[Agencies]" and "Work Schedules" both give
// "Work Schedules").
QString PrimaryTableOf(const QString& tables);

enum class LineKind { Selection, Sort };
// "Selection Criteria" or "Sort Criteria".
QString LineTableName(LineKind kind);

struct SelectionLine {
    std::int32_t id = 0;
    QString table; // empty: the primary table
    QString field;
    QString op;
    QString value; // in formula form already
    bool runtime = false;
    QString prompt;
    QString connector;
    QString open; // "(" characters
    QString close; // ")" characters
};

struct SortLine {
    std::int32_t id = 0;
    QString table; // empty: the primary table
    QString field;
    QString direction; // "D" descending, anything else ascending
};

// The lines of a query by line number, lines of one number by ID: the order
// the query window shows and the person numbers. Null columns read as "".
std::vector<SelectionLine> ReadSelectionLines(db::Connection& query, std::int32_t queryId);
std::vector<SortLine> ReadSortLines(db::Connection& query, std::int32_t queryId);

// A new line's number: the highest number of the query's lines of that kind
// plus 10, or 10 when it has none (may pass kMaxLineNumber: the caller
// refuses it).
int NextLineNumber(db::Connection& query, LineKind kind, std::int32_t queryId);

// Deletes the query's lines of both kinds inside the caller's transaction. A
// line that a window elsewhere holds throws a busy error, so the delete waits
// and reminds as DeleteRecord does and nothing is deleted meanwhile.
void DeleteQueryLines(db::Connection& query, std::int32_t queryId);

// The query list's removal: the question, the query read again, then its
// lines and the query in one short transaction on the select-and-sort
// database.
core::RemoveSteps QueryRemovalSteps();
// The query window's removal of a line.
core::RemoveSteps LineRemovalSteps(LineKind kind);

} // namespace selectsort
