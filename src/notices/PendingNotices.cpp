/*
 * Deletes one set of notices and reports the outcome to the caller instead of showing it.
 * ClearPendingNotices reads the type's date rule, then checks for held rows and deletes within one
 * transaction. NothingRemovedMessage turns a failed result into text.
 */
#include "notices/PendingNotices.h"

#include "core/Connections.h"
#include "core/HeldRows.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace notices {

ClearResult ClearPendingNotices(int noticeTypeId, const QDate& date)
{
    ClearResult result;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false)) {
        result.reason = QStringLiteral("The database could not be opened.");
        return result;
    }
    try {
        const db::ResultTable type = conn.Query(QStringLiteral("SELECT [Use Completion Date] FROM [Notice Types] WHERE ID = ?"),
                                                {db::Value(noticeTypeId)});
        if (type.rows.empty()) {
            // An unknown type counts as success with 0 removed, so a caller that tests cleared can
            // go on.
            result.cleared = true;
            core::CloseConnection(conn);
            return result;
        }
        // completion-date types clear everything before the date, others that day only
        const bool before = type.rows.front().at(0).toBool();
        // The check for held rows and the DELETE share this set, so both use the same condition.
        // With 10 May, a completion-date type loses its notices from before that day and keeps
        // those of 10 May.
        const core::RowSet set{
            QStringLiteral("Mail Merge Notices"),
            QStringLiteral("[Notice Type ID] = ? AND [Notice Date] %1 ?").arg(before ? QStringLiteral("<") : QStringLiteral("=")),
            {db::Value(noticeTypeId), db::Value(date)},
            QString()};
        conn.BeginTransaction();
        const core::HeldRows held = core::FindHeldRows(conn, set);
        if (held.any()) {
            conn.RollbackTransaction();
            result.reason =
                held.holder.isEmpty()
                    ? QStringLiteral("%1 of these notices are open elsewhere.").arg(held.held.size())
                    : QStringLiteral("%1 of these notices are open elsewhere (%2).").arg(held.held.size()).arg(held.holder);
            core::CloseConnection(conn);
            return result;
        }
        result.removed = int(conn.Execute(QStringLiteral("DELETE FROM [Mail Merge Notices] WHERE ") + set.whereSql, set.params));
        conn.CommitTransaction();
        result.cleared = true;
    } catch (const db::DbError& e) {
        // The error may come from the first query, before a transaction exists, so both tests are
        // needed.
        if (conn.IsOpen() && conn.InTransaction())
            conn.RollbackTransaction();
        // The count is already set when the commit is what fails; nothing was deleted then, so it
        // goes back to 0.
        result.removed = 0;
        result.reason = e.description();
    }
    core::CloseConnection(conn);
    return result;
}

QString NothingRemovedMessage(const ClearResult& result)
{
    return QStringLiteral("No notices were removed.") + (result.reason.isEmpty() ? QString() : u'\n' + result.reason);
}

} // namespace notices
