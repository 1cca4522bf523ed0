#pragma once
// Clearing the notices of a type and date.
#include <QDate>
#include <QString>

namespace notices {

struct ClearResult {
    bool cleared = false; // every notice of the set was deleted
    int removed = 0;
    QString reason; // why nothing was removed
};

// Deletes, in one short transaction, the notices of the type dated before
// the date (a type that uses the completion date) or on it (any other
// type). Nothing is deleted when a notice of the set is open elsewhere or the
// database refuses; a type that names no row deletes nothing and clears.
// Shows no message.
ClearResult ClearPendingNotices(int noticeTypeId, const QDate& date);

// The message a failed clearing shows.
QString NothingRemovedMessage(const ClearResult& result);

} // namespace notices
