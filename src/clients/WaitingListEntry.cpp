/*
 * Adds one client to the Waiting_List table over a connection opened for this call. The row is
 * filled, saved and committed in one transaction, and a name too long for its column is cut with a
 * note for the user. The new row's ID doubles as the success flag: it decides between commit and
 * rollback and whether the notes about cut names are kept.
 */
#include "clients/WaitingListEntry.h"

#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace clients {

WaitingListResult PutOnWaitingList(int clientId, const QString& firstName, const QString& lastName)
{
    const core::Session& s = core::session();
    db::Connection c;
    if (!core::OpenConnection(c, s.MainConnectionString))
        return {};
    WaitingListResult result;
    // A reference into the result, so clearing it in the handler also clears what the caller gets.
    int& id = result.id;
    bool inTrans = false;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Waiting_List WHERE ID = -1"), c, db::CursorType::Keyset, db::LockType::Pessimistic);
        c.BeginTrans();
        inTrans = true;
        if (core::AdoAutoAddRS(rs)) {
            rs[u"Check_In_Time"] = db::Value(platform::clock().now());
            rs[u"Client_ID"] = db::Value(clientId);
            // A width of 0 or less counts as no limit. With a width of 20, a name of 23 characters
            // is stored as its first 20 and the last 3 are quoted in the note.
            const auto put = [&rs, &result](const char16_t* field, const char* what, const QString& name) {
                const int width = rs.Fields(field).DefinedSize();
                if (width > 0 && name.size() > width) {
                    // The last two values go in with a single arg call, so a "%1" inside a name is
                    // not taken for a placeholder.
                    result.cut += QStringLiteral("The waiting list holds %1 characters of a %2: \"%3\" was left out there "
                                                 "(the client's record keeps the whole name).\n")
                                      .arg(width)
                                      .arg(QLatin1String(what), name.mid(width));
                    rs[field] = name.left(width);
                } else {
                    rs[field] = name;
                }
            };
            put(u"Last_Name", "last name", lastName);
            put(u"First_Name", "first name", firstName);
            rs[u"Waiting_For"] = QString();
            rs[u"Purpose"] = QString();
            // The ID is read after the save has succeeded; a failed save drops the pending row and
            // leaves id at 0, which leads to the rollback below.
            if (core::UpdateRecord(rs, false))
                id = rs[u"ID"].toInt();
            else
                core::CancelRecordUpdate(rs);
        }
        // a row that was not written leaves nothing to keep
        if (id)
            c.CommitTrans();
        else
            c.RollbackTrans();
        // Cleared once the transaction has ended: a commit that throws is still rolled back in the
        // handler, a later error causes no second rollback.
        inTrans = false;
        core::RefreshJetCache(c, s.IsAccess);
        core::CloseRecordset(rs);
    } catch (const db::DbError& e) {
        if (inTrans)
            c.RollbackTrans();
        id = 0;
        result.error = QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description();
    }
    core::CloseConnection(c);
    if (!id)
        result.cut.clear();
    return result;
}

} // namespace clients
