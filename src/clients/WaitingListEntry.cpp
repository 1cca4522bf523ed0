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
            rs[u"Last_Name"] = lastName;
            rs[u"First_Name"] = firstName;
            rs[u"Waiting_For"] = QString();
            rs[u"Purpose"] = QString();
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
    return result;
}

} // namespace clients
