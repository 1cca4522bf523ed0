#pragma once
// The rows of a batch's set that a window elsewhere holds, found together
// inside the batch's own short transaction, so that the batch leaves them
// out rather than change them under that window.
#include "platform/db/Value.h"

#include <QString>

#include <set>
#include <vector>

namespace db {
class Connection;
}

namespace tallycheck {

// Of `ids` (rows of `table`, ascending), those with a record lock in
// CV_Lock_Queue (taken under the table's name) or a claim of another
// connection: one statement for the locks, one look for the claims, whatever
// their number.
std::set<qint64> FindHeldRows(db::Connection& connection, const QString& table, const std::vector<qint64>& ids);

// "IN (?, ?, ...)" for the IDs (at least one), their values appended to
// `params`. The list is padded to a power of two with the last ID, so that
// a run needs only a few texts, each prepared once.
QString InIds(const std::vector<qint64>& ids, db::Params& params);

} // namespace tallycheck
