#pragma once
// The one query of a report run: the columns its formulas use, from its
// tables joined as the definition says, with the part of the selection that
// the database can run as a WHERE of bound values, in the sort order; the
// rest of the selection is then evaluated on the rows.
#include "platform/report/Definition.h"

#include <vector>

namespace db { class Connection; }

namespace report {

struct QuerySlot {
    int tableIndex = -1;
    QString column;
    db::ColumnType type = db::ColumnType::Text;
};

struct QueryPlan {
    QString sql;                          // Jet text with "?" for every value
    QString countSql;                     // the number of rows sql gives (before the residue)
    db::Params params;
    std::vector<QuerySlot> slots;         // the row's columns
    std::vector<const Node*> residue;     // selection parts evaluated on rows
    // sql in parts, for a read of the first rows
    QString head;                         // SELECT ... FROM ... joins
    QString where;                        // "" when the database selects every row
    QStringList orderBy;                  // the keys, Nulls first when ascending
    QString firstKey;                     // the first key's column ("" without a sort)
    bool firstDescending = false;
};

using Row = std::vector<db::Value>;

// Gives every field of the definition's formulas its slot and builds the
// query; `order` is the whole sort (groups first). The definition must be
// bound.
QueryPlan planQuery(Definition& def, const std::vector<SortField>& order);

// Runs the plan and keeps the rows that pass the residue, in order; with a
// limit, the first limit rows of the query. Throws db::DbError.
std::vector<Row> runQuery(db::Connection& connection, const QueryPlan& plan, const Definition& def, int limit = -1);

} // namespace report
