#include "core/RowRemoval.h"

#include "core/Connections.h"
#include "core/RemovalSession.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace core {

bool RemoveRow(std::int32_t id, const RemoveSteps& steps)
{
    ui::WaitCursor hourglass;
    RemovalSession removal;
    if (!removal.open())
        return false;
    db::Connection& c = removal.connection();
    auto ask = [&steps] { return ui::MsgBox(steps.question, ui::vbYesNo | ui::vbQuestion) == ui::vbYes; };
    bool removed = false;
    db::Recordset inUse, row;
    try {
        if (!steps.inUseSql.isEmpty())
            inUse.Open(steps.inUseSql, c, db::CursorType::Keyset, db::LockType::ReadOnly, {db::Value(id)});
        if (inUse.IsOpen() && !inUse.Eof()) {
            inUse.MoveLast();
            ui::MsgBox(steps.inUseMessage ? steps.inUseMessage(inUse.RecordCount()) : QString(), ui::vbInformation);
        } else if (steps.askAfterReread || ask()) {
            row.Open(steps.rereadSql, c, db::CursorType::Keyset, db::LockType::Pessimistic, {db::Value(id)});
            if (row.Eof()) {
                ui::MsgBox(QStringLiteral("That ID is no longer on file."), ui::vbExclamation);
            } else if (!steps.askAfterReread || ask()) {
                removal.begin();
                const bool deleted = steps.remove ? steps.remove(c, row) : DeleteRecord(row, false, session().IsAccess);
                removed = removal.end(deleted, steps.lockedMessage);
                RefreshJetCache(c, session().IsAccess);
            }
        }
    } catch (const db::DbError& e) {
        removal.fail(e);
    }
    CloseRecordset(row);
    CloseRecordset(inUse);
    if (removed && steps.afterRemoved)
        steps.afterRemoved(id);
    return removed;
}

} // namespace core
