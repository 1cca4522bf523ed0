/*
 * Adds one note to the activity log over a connection of its own, opened and closed within the
 * call, so it needs no open connection from the caller.
 */
#include "core/ActivityLog.h"

#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

namespace core {

void WriteActivityLog(const QString& notes)
{
    // Blocks the calling thread for the full second, even if the connection then can't be opened.
    platform::clock().sleep(1000);
    Session& s = session();
    db::Connection connection;
    if (!OpenConnection(connection, s.UsersConnectionString))
        return;
    try {
        db::Recordset log;
        log.Open(QStringLiteral("SELECT * FROM [Activity Log] WHERE [ID] = -1"), connection, db::CursorType::Dynamic,
                 db::LockType::Pessimistic);
        if (AddNewRecordWithID(QStringLiteral("Access"), connection, log, QStringLiteral("Activity Log"), 0)) {
            log[u"User ID"] = db::Value(s.CurrentUserID);
            log[u"Workstation"] = db::Value(s.CurrentWorkstationID);
            log[u"Time"] = db::Value(platform::clock().now());
            log[u"Notes"] = db::Value(notes);
            // Copied from Time and not read from the clock again, so the two stamps are identical.
            log[u"Last Updated"] = log[u"Time"].value();
            log[u"Updated By"] = db::Value(QStringLiteral("* SYSTEM *"));
            UpdateRecord(log);
        }
        CloseRecordset(log);
    } catch (const db::DbError&) {
        // the note is lost; the caller goes on
    }
    // Reached after a caught database error too, so the connection is closed either way.
    CloseConnection(connection);
}

} // namespace core
