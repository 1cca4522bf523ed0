#pragma once
// Splits a bound record selection into what the database runs and what is
// evaluated on the rows it returns. The database part is a WHERE condition
// whose fields come from columnSql and whose literals are all bound ("?"),
// never written into the text; it is two-valued (a comparison with Null is
// false, also under NOT), as the evaluation on rows is. Of a selection whose
// top level is a chain of ANDs, every part the database can run goes to it;
// otherwise the selection goes whole to one side.
#include "platform/report/Formula.h"

#include <functional>
#include <vector>

namespace report {

struct SelectionSplit {
    QString where;                        // empty: no condition for the database
    db::Params params;                    // one per "?" of where, in order
    std::vector<const Node*> residue;     // each must be true on a row
};

SelectionSplit splitSelection(const Node* selection, const std::function<QString(const Node& field)>& columnSql);

} // namespace report
