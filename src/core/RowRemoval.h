#pragma once
// The one removal flow of the list windows and the sub-record grids: the
// reserved rows, the in-use check, the question, the re-read of the row, the
// delete (the in-use check run again in the delete's own short transaction,
// a row locked elsewhere waited for), and what follows a committed removal.
#include <QString>

#include <cstdint>
#include <functional>

namespace db {
class Connection;
}

namespace core {

struct RemoveSteps {
    QString inUseSql;                               // the rows that still use the entry ("?" is its ID); "" for none
    std::function<QString(long rows)> inUseMessage; // the refusal when it has rows (information)
    QString question;                               // asked with Yes and No (question icon)
    QString rereadSql;                              // the row itself ("?" is its ID)
    QString lockedMessage;                          // when the delete fails or is given up (information)
    bool askAfterReread = false;                    // the question after the re-read instead of before
    // Rows that can never be removed: refused with reservedMessage
    // (information) before anything is read.
    std::function<bool(std::int32_t id)> reserved;
    QString reservedMessage;
    // What goes with the row (dependent rows), deleted in the same short
    // transaction just before it; throws db::DbError.
    std::function<void(db::Connection&, std::int32_t id)> deleteDependents;
    // Once the removal is committed (files that go with the row).
    std::function<void(std::int32_t id)> afterRemoved;
};

// Removes the entry `id` by `steps`; true when it was removed. The in-use
// query is counted by the engine (no rows are fetched). An entry that comes
// into use between the check and the delete stays and is refused with the
// in-use message; one that another person has open waits and reminds as
// DeleteRecord does, and giving up shows the locked message. An unexpected
// error puts back what was deleted and shows "Error #".
bool RemoveRow(std::int32_t id, const RemoveSteps& steps);

} // namespace core
