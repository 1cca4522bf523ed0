#pragma once
// The file-database toolkit of the updater: opening the main database for
// the run (waiting while another connection has it, repairing it when it is
// damaged, locating it when it is missing) and the record operations of the
// early steps with their waits and prompts, over the data layer.
#include <QString>

#include <cstdint>
#include <functional>

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace updater {

// The product code the file names are built from ("CV").
inline constexpr const char* kProductCode = "CV";

// Opens the main database for exclusive use into `database` (in batch mode):
// the file `databasePath` on the file data source (replaced by the located
// path when the person points to it), the session's server database
// otherwise.
// - missing: the locate dialog for the file's bare name; the new path is
//   DataFolder + name (SystemDataFolder + name when the name does not begin
//   with the product code);
// - damaged (no database, or the quick check finds faults): the repair
//   under the message window, then the open again;
// - held by another connection: a wait of 5000 ms per attempt, with
//   "<path> is in use by another user or application. ... Continue
//   waiting?" at the twelfth attempt and after every eleven further waits;
// - any other failure: its two boxes, the second "... Application
//   terminated.".
// False when the run must stop (No to the question, the final report, a
// repair that could not run, the locate dialog cancelled). A repair keeps
// the damaged file beside the database ("Damaged CV.MDB", numbered when
// that is taken) and tells `note` where.
bool OpenDAODatabase(QString& databasePath, db::Connection& database, const std::function<void(const QString&)>& note = {});

// The record operations of the early steps over a recordset of the run's
// connection. A row held elsewhere (claimed, busy) is "locked".

// Starts a new row; a failure other than a lock shows "Error #..." with
// "Unable to add new record. ..."; then "Try again to add record?" (Retry,
// Cancel). False when no new row was started.
bool DAOAddNew(db::Recordset& recordset);
// Prepares the current row for changes: a locked row shows "Record is
// currently locked elsewhere." and answers its number; another failure
// shows "Error #..." and asks "Try again to get record?". errorNumber is 0
// on success.
void DAOEdit(db::Recordset& recordset, std::int32_t& errorNumber);
// As DAOEdit, but a locked row is waited for (1000 ms a try) with the
// reminder "... Check this person's workstation to make sure they exit
// their update.Then click OK to continue." after every eleventh wait; Cancel
// there gives up with the lock's number. Another failure shows "Unknown
// error #... during record edit. ..." and answers its number.
void DAOEditWait(db::Recordset& recordset, std::int32_t& errorNumber);
// Writes the current row with the waits of DAOEditWait (" during record
// update."); the edit is given up on a failure. True when written.
bool DAOUpdateWait(db::Recordset& recordset);

} // namespace updater
