/*
 * Compacts the main database file in two steps: one connection empties the stored client photos,
 * and once it is closed the file itself is compacted. The order matters, because compaction
 * refuses while another connection has the file open. A database error in the first step is shown
 * to the user but does not stop the second. Progress goes out through a status callback, and a
 * separate function lists who is connected.
 */
#include "mainwindow/Compaction.h"

#include "core/Connections.h"
#include "core/DatabaseStructure.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "mainwindow/ErrorMessage.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MousePointer.h"

namespace mainwindow {

namespace {

const QString kCaption = QStringLiteral("Compacting the Corvane Data Base");

// Clears the photo copies row by row; a row that cannot be written is
// reported by the write helper and the others go on.
void clearPhotographs(const CompactionStatus& status)
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT ID, Photograph FROM [Clients] WHERE Photograph IS NOT NULL"), connection,
                db::CursorType::Keyset, db::LockType::Pessimistic);
        if (!rs.Eof()) {
            // Going to the last row first lets RecordCount give the full number for the message;
            // the Eof test above keeps an empty result away from it.
            rs.MoveLast();
            rs.MoveFirst();
            status(kCaption, QStringLiteral("Removing ") + QString::number(rs.RecordCount())
                                 + QStringLiteral(" temporary photo information... Please wait..."));
            while (!rs.Eof()) {
                rs[u"Photograph"] = db::Value();
                core::UpdateRecord(rs);
                rs.MoveNext();
            }
        }
        core::CloseRecordset(rs);
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    }
    core::CloseConnection(connection);
}

} // namespace

void CompactMainDatabase(const CompactionStatus& statusSink)
{
    // An empty callback would throw std::bad_function_call when called, so a do-nothing one takes
    // its place.
    const CompactionStatus status = statusSink ? statusSink : [](const QString&, const QString&) {};
    ui::WaitCursor hourglass;
    status(kCaption, QStringLiteral("Removing temporary photo information... Please wait..."));
    clearPhotographs(status);
    status(kCaption, QStringLiteral("Compacting... Please wait..."));
    core::CompactJetDatabase(core::session().MainDatabaseFile, QStringLiteral("CV"), true);
    status(QString(), QString());
}

void ListCurrentUsers()
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return;
    try {
        core::ListConnectedComputers(connection);
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    }
    core::CloseConnection(connection);
}

} // namespace mainwindow
