#pragma once
// Emptying one table row by row, with progress in the message window, and
// restarting its ID counter after the highest ID that survived.
#include <QString>

namespace db { class Connection; }

namespace startup {

// Deletes every row of the table (a row that cannot be deleted stays) and
// sets its counter so that the next ID is the highest remaining one + 1
// (1 when the table is empty). A table the database does not have is
// skipped. Answers the number of rows deleted.
int ClearTable(db::Connection& connection, const QString& table, bool isAccess, const QString& caption);

} // namespace startup
