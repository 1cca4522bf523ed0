#pragma once
// The one removal flow of the list windows and the sub-record grids: the
// in-use check, the question, the re-read of the row, the delete in a
// RemovalSession (all or nothing), and what follows a committed removal.
#include <QString>

#include <cstdint>
#include <functional>

namespace db {
class Connection;
class Recordset;
}

namespace core {

struct RemoveSteps {
    QString inUseSql;                               // rows that still use the entry ("?" is its ID); "" for none
    std::function<QString(long rows)> inUseMessage; // the refusal when it has rows (information)
    QString question;                               // asked with Yes and No (question icon)
    QString rereadSql;                              // the row itself ("?" is its ID)
    QString lockedMessage;                          // when the delete fails (information)
    bool askAfterReread = false;                    // the question after the re-read instead of before
    // A table that removes otherwise (dependent rows first): deletes through
    // the connection and the re-read row; false when something could not be
    // deleted. Unset: the row alone is deleted.
    std::function<bool(db::Connection&, db::Recordset& row)> remove;
    // Once the removal is committed (files that go with the row).
    std::function<void(std::int32_t id)> afterRemoved;
};

// Removes the entry `id` by `steps`; true when it was removed. An unexpected
// error puts back what was deleted and shows "Error #".
bool RemoveRow(std::int32_t id, const RemoveSteps& steps);

} // namespace core
