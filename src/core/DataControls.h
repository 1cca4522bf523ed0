#pragma once
// The shared routines of the data-source controls of list and detail
// windows: one configuration for every control, reloading a control with a
// new SQL text, the errors whose message a control leaves out, and a
// requery that keeps the person's place in a grid.
#include "platform/db/Value.h"

#include <QString>

class QObject;

namespace ui {
class DataGrid;
class DataSource;
}

namespace core {

// Gives the control the connection string and record source with its fixed
// settings (keyset cursor, command time-out 15 s, text command, connection
// time-out 2 s, share deny none) and the caller's cursor location (3 client
// for lists, 2 server for a detail window's record) and cache size. Does not
// open it; a control that held rows holds none afterwards.
void SetupDataControl(ui::DataSource& control, const QString& connectionString, const QString& sql, int cursorLocation,
                      int cacheSize);

// The databases a control can read: the main database, the system database,
// the users database and the select-and-sort database (the last three
// always files).
enum class ControlDatabase { Main, System, Users, Query };
// The session's connection string of the database.
QString ConnectionStringOf(ControlDatabase database);
// True when the database is a file database (the users, system and
// select-and-sort databases always are; the main database when the
// session's is).
bool IsFileDatabase(ControlDatabase database);

// A list's control (client cursor, 25 rows to a fetch) on `emptySql` in one
// of the databases. Its data errors go through
// IgnoreDataControlError and put it back on `emptySql` until its window
// reads it anew (a failed read leaves no half-read list behind).
void SetupListControl(ui::DataSource& control, ControlDatabase database, const QString& emptySql, QObject* context);

// Sets the record source (with its bound values) and reads it; true when it
// has a row. A failure shows "ERROR getting <control> records." with the
// error and answers false.
bool RefreshDataControl(ui::DataSource& control, const QString& sql, const db::Params& params = {});
// As RefreshDataControl, telling a query that failed (shown) from one that
// found no rows.
enum class RefreshResult { Rows, NoRows, Failed };
RefreshResult RefreshDataControlResult(ui::DataSource& control, const QString& sql, const db::Params& params = {});

// True for the control error numbers whose message is left out (3661, 16389).
bool IgnoreDataControlError(int errorNumber);

// Without `requery`: stores the grid's current row in `row`. With it: reads
// the source again and puts the grid back on that row (the last row when it
// is gone), with the row in the middle of the grid where it can be.
void RequeryKeepPosition(ui::DataGrid& grid, ui::DataSource& source, bool requery, int& row);

} // namespace core
