/*
 * Deletes the rows of a table one at a time through a forward-only recordset, shows a running
 * count in the message window, then restarts the ID counter from the rows that are left. A
 * database error in either step is reported in a box and the steps after it still run, so the
 * message window is closed and the count is returned.
 */
#include "startup/ClearTable.h"

#include "core/RowWrites.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmMessage.h"

namespace startup {

int ClearTable(db::Connection& connection, const QString& table, bool isAccess, const QString& caption)
{
    if (!connection.TableExists(table))
        return 0;
    ui::WaitCursor wait;
    ShowMessageWindow(caption, QStringLiteral("Clearing ") + table + QStringLiteral(". Please wait..."));
    int count = 0;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [") + table + u']', connection, db::CursorType::ForwardOnly,
                db::LockType::Pessimistic);
        while (!rs.Eof()) {
            if (core::DeleteRecord(rs)) {
                ++count;
                if (count % 100 == 0)
                    SetMessageText(QStringLiteral("Cleared ") + QString::number(count) + QStringLiteral(" records from ") + table
                                   + QStringLiteral(" so far. Please wait..."));
            }
            ui::DoEvents();
            // The move comes after a failed delete too, so a row that cannot be deleted is passed
            // over and the loop still ends.
            rs.MoveNext();
        }
        rs.Close();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" while clearing [") + table
                       + QStringLiteral("].\n") + e.description(),
                   ui::vbCritical);
    }
    SetMessageText(QStringLiteral("Cleared ") + QString::number(count) + QStringLiteral(" records from ") + table + u'.');
    try {
        // MAX over no rows is null, which reads as 0 and restarts the counter at 1; with 57 as the
        // highest ID left the next one is 58.
        const qint64 highest = connection.QueryValue(QStringLiteral("SELECT MAX([ID]) FROM [") + table + u']').toLong();
        connection.ResetCounter(table, highest + 1);
    } catch (const db::DbError&) {
        ui::MsgBox(QStringLiteral("Unable to reset [") + table + QStringLiteral(".ID]. This should never happen."), ui::vbCritical);
    }
    CloseMessageWindow();
    return count;
}

} // namespace startup
