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

namespace {

void refuseInUse(const RemoveSteps& steps, long rows)
{
    ui::MsgBox(steps.inUseMessage ? steps.inUseMessage(rows) : QString(), ui::vbInformation);
}

// The first row guard that keeps the row, or none.
const RowGuard* firstRowGuard(db::Connection& c, const RemoveSteps& steps, const db::Params& key)
{
    for (const RowGuard& g : steps.rowGuards)
        if (CountInUse(c, g.sql, key) > 0)
            return &g;
    return nullptr;
}

} // namespace

bool RemoveRow(std::int32_t id, const RemoveSteps& steps)
{
    if (steps.reserved && steps.reserved(id)) {
        ui::MsgBox(steps.reservedMessage, ui::vbInformation);
        return false;
    }
    ui::WaitCursor hourglass;
    RemovalSession removal;
    if (!removal.open())
        return false;
    db::Connection& c = removal.connection();
    const db::Params key{db::Value(id)};
    auto ask = [&steps] { return ui::MsgBox(steps.question, ui::vbYesNo | ui::vbQuestion) == ui::vbYes; };
    bool removed = false;
    db::Recordset row;
    try {
        const long inUse = steps.inUseSql.isEmpty() ? 0 : CountInUse(c, steps.inUseSql, key);
        if (inUse > 0) {
            refuseInUse(steps, inUse);
        } else if (steps.askAfterReread || ask()) {
            row.Open(steps.rereadSql, c, db::CursorType::Keyset, db::LockType::Pessimistic, key);
            const RowGuard* kept = row.Eof() ? nullptr : firstRowGuard(c, steps, key);
            if (row.Eof()) {
                ui::MsgBox(QStringLiteral("That ID is no longer on file."), ui::vbExclamation);
            } else if (kept) {
                ui::MsgBox(kept->message, kept->icon);
            } else if (!steps.askAfterReread || ask()) {
                removal.begin();
                DeleteGuard guard{steps.inUseSql, key, {}};
                for (const RowGuard& g : steps.rowGuards)
                    guard.alsoInUse.push_back(g.sql);
                if (steps.deleteDependents)
                    guard.before = [&steps, id](db::Connection& conn) { steps.deleteDependents(conn, id); };
                const bool deleted = DeleteRecordGuarded(row, guard, false, session().IsAccess);
                if (guard.inUse > 0) {
                    removal.end(false, QString());
                    if (guard.refusedBy < 0)
                        refuseInUse(steps, guard.inUse);
                    else
                        ui::MsgBox(steps.rowGuards[size_t(guard.refusedBy)].message,
                                   steps.rowGuards[size_t(guard.refusedBy)].icon);
                } else {
                    removed = removal.end(deleted, steps.lockedMessage);
                }
                RefreshJetCache(c, session().IsAccess);
            }
        }
    } catch (const db::DbError& e) {
        removal.fail(e);
    }
    CloseRecordset(row);
    if (removed && steps.afterRemoved)
        steps.afterRemoved(id);
    return removed;
}

} // namespace core
