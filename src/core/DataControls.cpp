/*
 * Configures data-source controls, reloads them and keeps a grid's place over a requery.
 * SetupListControl builds on SetupDataControl and ConnectionStringOf, and repeats that setup after
 * each data error the control reports. Explicit reloads go through RefreshDataControlResult, which
 * shows a database error itself and returns it as Failed.
 */
#include "core/DataControls.h"

#include "core/Session.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace core {

void SetupDataControl(ui::DataSource& control, const QString& connectionString, const QString& sql, int cursorLocation,
                      int cacheSize)
{
    control.setCacheSize(cacheSize);
    control.setCursorLocation(cursorLocation);
    control.setCursorType(db::CursorType::Keyset);
    control.setCommandTimeout(15);
    control.setCommandType(ui::DataSource::adCmdText);
    control.setConnectionTimeout(2);
    control.setConnectionString(connectionString);
    control.setMode(ui::DataSource::adModeShareDenyNone);
    control.setRecordSource(sql);
}

QString ConnectionStringOf(ControlDatabase database)
{
    const Session& s = session();
    switch (database) {
    case ControlDatabase::System:
        return s.SystemConnectionString;
    case ControlDatabase::Users:
        return s.UsersConnectionString;
    case ControlDatabase::Query:
        return s.QueryConnectionString;
    case ControlDatabase::Main:
        break;
    }
    return s.MainConnectionString;
}

bool IsFileDatabase(ControlDatabase database) { return database != ControlDatabase::Main || session().IsAccess; }

void SetupListControl(ui::DataSource& control, ControlDatabase database, const QString& emptySql, QObject* context)
{
    // The connection string is looked up on each run, so a reset after an error picks up the
    // session's current one. The control is held by reference, the SQL text by copy.
    auto prepare = [&control, database, emptySql] {
        SetupDataControl(control, ConnectionStringOf(database), emptySql, ui::DataSource::adUseClient, 25);
    };
    prepare();
    // `context` bounds the connection: once it is destroyed, errors no longer reach this handler.
    QObject::connect(&control, &ui::DataSource::error, context, [prepare](int number, const QString&, bool* cancelDisplay) {
        *cancelDisplay = IgnoreDataControlError(number);
        prepare();
    });
}

bool RefreshDataControl(ui::DataSource& control, const QString& sql, const db::Params& params)
{
    // Failed and NoRows both become false; use RefreshDataControlResult where the difference
    // matters.
    return RefreshDataControlResult(control, sql, params) == RefreshResult::Rows;
}

RefreshResult RefreshDataControlResult(ui::DataSource& control, const QString& sql, const db::Params& params)
{
    try {
        control.setRecordSource(sql, params);
        control.Refresh();
        return control.Empty() ? RefreshResult::NoRows : RefreshResult::Rows;
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("ERROR getting ") + control.objectName() + QStringLiteral(" records.\r\n\r\nError ")
                       + QString::number(e.number()) + QStringLiteral("\r\r") + e.description(),
                   ui::vbOKOnly);
        return RefreshResult::Failed;
    }
}

bool IgnoreDataControlError(int errorNumber) { return errorNumber == 3661 || errorNumber == 16389; }

// Meant to be called in pairs with the same `row`: first without requery to store the place, then
// with it after the data changed. The second call reads `row` but does not update it.
void RequeryKeepPosition(ui::DataGrid& grid, ui::DataSource& source, bool requery, int& row)
{
    if (!requery) {
        row = grid.row();
        return;
    }
    ui::setMousePointer(ui::vbHourglass);
    // the grid is frozen rather than hidden while it is refilled: no flicker
    grid.setUpdatesEnabled(false);
    // The destructor thaws the grid and resets the pointer on every way out, including an
    // exception from Requery.
    struct Restore {
        ui::DataGrid& grid;
        ~Restore()
        {
            grid.setUpdatesEnabled(true);
            ui::setMousePointer(ui::vbDefault);
        }
    } restore{grid};
    source.Requery();
    // A stored row below 0, as when no row was current, counts as the first.
    const int stored = std::max(row, 0);
    const int n = int(source.RecordCount());
    const int v = grid.visibleRows();
    if (n > 0) {
        const int top = stored - v / 2;
        // `top` and `last` count from 1, setTopRow from 0. With 100 rows and 10 visible, stored
        // row 50 gives top 45 and sets 44; stored row 98 gives 93, is held to last = 91 and sets
        // 90, showing the final ten rows.
        const int last = n - v + 1;
        grid.setTopRow(top < 1 ? 0 : std::min(top, last) - 1);
        // If rows were removed and the stored one is past the end, the last row is chosen: stored
        // 120 of 100 becomes 99.
        grid.setRow(stored >= n ? n - 1 : stored);
    }
}

} // namespace core
