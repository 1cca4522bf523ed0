#pragma once
// The message of a database failure that no procedure of the system expects.
namespace db {
class DbError;
}

namespace mainwindow {

// "Error #<number> has occurred." with the description and "Contact your
// System Administrator." (critical).
void ShowUnexpectedError(const db::DbError& error);

} // namespace mainwindow
