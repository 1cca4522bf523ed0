/*
 * Records the start of a session in the users database over a connection of its own. Open rows of
 * the same workstation are closed first and the new row is added after them; in the other order
 * the loop would close the new session too.
 */
#include "startup/AccessLog.h"

#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace startup {

void WriteAccessLogIn()
{
    core::Session& s = core::session();
    db::Connection c;
    if (!core::OpenConnection(c, s.UsersConnectionString))
        return; // the open failure was shown; no session row can be written
    try {
        db::Recordset rs;
        // A keyset cursor fixes its set of rows on opening, so a row stays in reach after Time Out
        // is filled and it no longer meets the condition.
        rs.Open(QStringLiteral("SELECT * FROM [Access Log] WHERE [Computer ID] = ? AND [Time Out] IS NULL AND Terminated = FALSE"), c,
                db::CursorType::Keyset, db::LockType::Pessimistic, {db::Value(s.CurrentWorkstationID)});
        while (!rs.Eof()) {
            rs[u"Time Out"] = db::Value(platform::clock().now());
            rs[u"Terminated"] = db::Value(true);
            core::UpdateRecord(rs, true);
            rs.MoveNext();
        }
        core::CloseRecordset(rs);

        rs.Open(QStringLiteral("SELECT * FROM [Access Log] WHERE [ID] = -1"), c, db::CursorType::Dynamic, db::LockType::Pessimistic);
        core::AddNewRecordWithID(QStringLiteral("Access"), c, rs, QStringLiteral("Access Log"), 0);
        rs[u"User ID"] = db::Value(s.CurrentUserID);
        rs[u"Computer ID"] = db::Value(s.CurrentWorkstationID);
        rs[u"Time In"] = db::Value(platform::clock().now());
        // AccessLogID keeps its earlier value when the row could not be written.
        if (core::UpdateRecord(rs, false))
            s.AccessLogID = rs.value(u"ID").toInt();
        core::CloseRecordset(rs);
    } catch (const db::DbError& e) {
        // The error ends here after its message, so the caller goes on and the connection is still
        // closed below. An error in the closing loop also means that no new row is added.
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" while recording the session.\r\n")
                       + e.description(),
                   ui::vbCritical);
    }
    core::CloseConnection(c);
}

} // namespace startup
