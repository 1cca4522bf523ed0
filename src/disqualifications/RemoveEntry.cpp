#include "disqualifications/RemoveEntry.h"

#include "core/Connections.h"
#include "core/RemovalSession.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace disqualifications {

namespace {

bool removeEntry(int id)
{
    const core::Session& s = core::session();
    core::RemovalSession removal;
    if (!removal.open())
        return false;
    db::Connection& conn = removal.connection();
    bool removed = false;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Blacklist WHERE [ID] = ?"), conn, db::CursorType::Keyset,
                db::LockType::Pessimistic, {db::Value(id)});
        if (rs.Eof()) {
            ui::MsgBox(QStringLiteral("That ID is no longer on file."), ui::vbExclamation);
        } else if (!rs[u"Manually_Entered"].isNull() && !rs[u"Manually_Entered"].toBool()) {
            ui::MsgBox(QStringLiteral("You cannot remove an automatic disqualification entry."), ui::vbInformation);
        } else if (ui::MsgBox(QStringLiteral("Are you sure you want to remove this disqualification entry?"),
                              ui::vbYesNo | ui::vbQuestion)
                   == ui::vbYes) {
            removal.begin();
            removed = removal.end(core::DeleteRecord(rs),
                                  QStringLiteral("That entry may be in use elsewhere. Try again later."));
            core::RefreshJetCache(conn, s.IsAccess);
        }
        core::CloseRecordset(rs);
    } catch (const db::DbError& e) {
        removal.fail(e);
    }
    return removed;
}

} // namespace

bool RemoveDisqualificationEntry(ui::DataGrid& grid, ui::DataSource& source, int& row)
{
    ui::WaitCursor hourglass;
    row = grid.row();
    if (source.RecordCount() < 1) {
        ui::MsgBox(QStringLiteral("There are no records for which to display detail."), ui::vbOKOnly);
        return false;
    }
    if (!removeEntry(grid.columnText(0).trimmed().toInt()))
        return false;
    try {
        source.Requery();
    } catch (const db::DbError& e) {
        source.reportError(e);
    }
    return true;
}

} // namespace disqualifications
